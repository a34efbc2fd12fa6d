/* Browser-extension background script: the app's own background code is appended below. */
