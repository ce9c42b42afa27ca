// The library's dropdown in a chunk of its own, loaded once the main window's first frame is drawn.
export { Dropdown } from 'antd';
