-- The quality award: nineteen blends at five stars, on its golden frame.
dofile( "assets/scripts/notice.lua" )
Notice{ image = "awards/qualityframe.png", w = 500, h = 380, title = "award_quality_title", body = "award_quality_body" }
