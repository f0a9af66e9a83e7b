-- The smoke run's game: it has started when this runs, and it asks to quit.
PostMessage(CreateNamedMessage(kQuitNow, ""))
