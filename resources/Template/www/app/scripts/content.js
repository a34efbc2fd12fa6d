/* Browser-extension content script: the app's own content code is appended below. */
