import './ui/theme/global.css';
import { startWindow } from './app';

startWindow();
