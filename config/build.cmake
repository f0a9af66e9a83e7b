# Build-time configuration values of the game. They are settings the game
# stores before the engine starts; keep them here rather than in the code.

# Key of the preference and hiscore files' cipher: eight lower-case letters,
# then four capitals. Changing it makes existing preference files unreadable.
set(VL_ENCRYPTION_KEY "kvrnoqtaMELD" CACHE STRING "Cipher key of the preference and hiscore files")

set(VL_PUBLISHER "Quonel" CACHE STRING "Publisher folder under the data folders")
set(VL_GAME_NAME "Ostravel Quellium" CACHE STRING "Game name")
set(VL_VERSION "0.1.0" CACHE STRING "Program version")
