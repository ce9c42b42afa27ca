import './shell/theme/global.css';
import { startWindow } from './shell/startup/start_window';

startWindow();
