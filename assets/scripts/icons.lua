-- Where each country's scene shows the badge of its current request: at
-- the top of its guild, by the scene's coordinates.
italy = { x = 872, y = 52 }
france = { x = 232, y = 90 }
germany = { x = 608, y = 84 }
portugal = { x = 804, y = 30 }
south_africa = { x = 236, y = 120 }
