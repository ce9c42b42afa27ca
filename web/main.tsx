import './ui/theme/global.css';
import { startWindow } from './app/start_window';

startWindow();
