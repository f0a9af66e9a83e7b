# The combining game: its button, its lesson with the skip button and the
# lesson's notes, and its effects: the chimney's steam and the wine jet of
# every blend in the wine's own colour (one effect and one container made
# from the templates for each blend, named by blend).
foreach(script gui/combining_buttons tutorial_minigames/combining tutorial_minigames/combining_skip_button
        tutorial_minigames/combining_note)
  vl_asset_script(scripts/${script}.lua SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/${script}.lua)
endforeach()
foreach(effect steam steamstrongcontainer steamweakcontainer)
  vl_asset_script(minigame3/fx/${effect}.lua SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/minigame3/fx/${effect}.lua)
endforeach()
set(vl_wine_colours
  chianti:9E2B3C pinot_grigio_veneto:E8D77A barbera_d_asti:8E1F3A super_tuscan:7B1E3A barolo:8A3A2E
  bordeaux_rouge:6E1A36 loire_blanc:EADF8C cotes_du_rhone:8C2437 champagne:F1E3A0 grand_cru_bordeaux:5E1530
  riesling_kabinett:E6DC7E liebfraumilch:EDE39A eiswein:E2B84A vinho_verde:DCE58A douro_tinto:6A1832
  porto:7A2A1E cape_chenin:E8D170 pinotage_reserve:7A1F33 cape_blend:751C35 vino_ultimae:9B1B47)
foreach(entry ${vl_wine_colours})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 BLEND)
  list(GET entry 1 colour)
  foreach(part RED GREEN BLUE)
    if(part STREQUAL RED)
      string(SUBSTRING ${colour} 0 2 hex)
    elseif(part STREQUAL GREEN)
      string(SUBSTRING ${colour} 2 2 hex)
    else()
      string(SUBSTRING ${colour} 4 2 hex)
    endif()
    math(EXPR value "0x${hex} * 1000 / 255")
    # Three decimals of the channel's share of 255.
    math(EXPR whole "${value} / 1000")
    math(EXPR part_ "${value} % 1000")
    string(LENGTH "${part_}" digits)
    if(digits EQUAL 1)
      set(part_ "00${part_}")
    elseif(digits EQUAL 2)
      set(part_ "0${part_}")
    endif()
    set(${part} "${whole}.${part_}")
  endforeach()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/minigame3/fx/wine)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/minigame3/fx/winejet.lua.in ${folder}/${BLEND}.lua @ONLY)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/minigame3/fx/winecontainer.lua.in ${folder}/${BLEND}_container.lua @ONLY)
  vl_asset_script(minigame3/fx/wine/${BLEND}.lua SOURCE ${folder}/${BLEND}.lua)
  vl_asset_script(minigame3/fx/wine/${BLEND}_container.lua SOURCE ${folder}/${BLEND}_container.lua)
endforeach()
