// The sprite painters, one group per file: the customers and their bubbles and emoji
// (sprites_faces.cpp), the HUD's buttons and icons (sprites_hud.cpp), the shop's
// item icons (sprites_shop.cpp), the feeding job's food and scenery
// (sprites_food.cpp), the shelf labels (sprites_labels.cpp) and the mark put on what
// failed a job and the hand showing a job's gesture (sprites_marks.cpp) and the badges of
// the menu's strip of jobs (sprites_jobs.cpp). The catalog lists them all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace chorechamp::art {

struct SpriteEntry {
    std::string path;  // resource path, "UI/head1"
    int width;
    int height;
    std::function<void(Canvas&)> paint;
};

std::vector<SpriteEntry> faceSprites();
std::vector<SpriteEntry> hudSprites();
std::vector<SpriteEntry> shopSprites();
std::vector<SpriteEntry> foodSprites();
std::vector<SpriteEntry> labelSprites();
std::vector<SpriteEntry> markSprites();
std::vector<SpriteEntry> jobSprites();

}  // namespace chorechamp::art
