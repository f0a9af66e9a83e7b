-- The arrival hints of the country's scene, each clear of the buildings.
dofile( "assets/scripts/scenewindows/hints.lua" )
SceneHints{ winery = { 285, 60 }, guild = { 568, 127 }, port = { 500, 386 } }
