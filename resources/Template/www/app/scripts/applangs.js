/* Translations of the app: the compiler appends one block per language. */
