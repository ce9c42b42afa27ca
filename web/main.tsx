import { createRoot } from 'react-dom/client';
import { windowKindFromSearch } from './core/window_kind';
import { WindowRoot } from './shell/WindowRoot';

const element = document.getElementById('app');
if (!element) throw new Error('App root not found');
createRoot(element).render(<WindowRoot kind={windowKindFromSearch(window.location.search)} />);
