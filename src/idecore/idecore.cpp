// The IDE's window-free logic; each part lives in its own file of this folder.
