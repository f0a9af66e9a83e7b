-- A day passes: the transition fades a night over the vineyard in, turns the
-- clock once and fades out again; then the day is over and the dialog goes.
MakeDialog{ name = "skip_day_window",
	SkipDayWindow{ name = "skip_day", total_time = 200, fadein_percent = 20, fadeout_percent = 20 },
}
