// The player's winery logo drawn into its texture: the background picture,
// the ornament and the company name composed at 264 by 202 pixels. Textures
// that are drawn into lose their pixels when the display is restored, so a
// refresh listener draws the player's logo again after every restore.
#pragma once

#include "core/base/TTask.h"
#include "state/LogoInfo.h"

#include <memory>

class TPlayerState;
class TTexture;

// Draws the logo into the texture, making a 264 by 202 texture with alpha in
// the handle first when it is empty. Pixels the logo leaves empty are
// transparent, whatever the texture held before. Nothing is drawn while the
// renderer draws a frame or the display is not ready.
void RenderCustomLogo(const LogoInfo& info, std::shared_ptr<TTexture>& texture);
// An empty texture in the player's logo handle when it has none; nothing is drawn.
void CreateLogoTexture(TPlayerState& player);
// The player's logo texture, drawn first when the handle is empty.
std::shared_ptr<TTexture> GetLogoTexture(TPlayerState& player);

// The platform runs it after every display restore; it draws the player's
// logo again (nothing while there is no player state) and stays registered.
class CustomLogoRefreshListener : public TTask {
public:
    bool Run() override;
};
