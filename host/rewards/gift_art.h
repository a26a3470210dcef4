#pragma once

#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/geometry.h"
#include "engine/language.h"
#include "host/rewards/daily_gift.h"

namespace host::rewards {

// The gift clip mcGiftBox at frame (x, y, w, h): frame 1 ready, 2 waiting, 3
// opening. Frame 3 holds the opening animation, a 153-frame clip also named
// mcGiftBox that plays once: its frame 72 makes the calls' coinShown (coinNo,
// frames 1..3: 50, 75, 100 coins, appears there), its last frame stops it and
// makes the calls' finished.
std::shared_ptr<engine::Clip> makeGiftBox(engine::Rect frame, DailyGift::AnimationCalls calls);

// The opening animation alone, for a gift clip drawn elsewhere: the 153-frame
// clip named mcGiftBox covering (0, 0, w, h) of the gift clip's frame 3.
std::shared_ptr<engine::Clip> makeGiftOpening(engine::Rect size, DailyGift::AnimationCalls calls);

// The countdown GiftTimer: a caption and the texts Ttxt1 (hours), Ttxt2
// (minutes) and Ttxt3 (seconds). Hidden until the gift shows it.
std::shared_ptr<engine::Clip> makeGiftTimer(engine::Rect frame, engine::Language language);

// The gift-not-ready notice mcGiftNotFound: the language-framed text txt and a
// button btnClose that hides the notice. Hidden when made.
std::shared_ptr<engine::Clip> makeGiftNotFound(engine::Rect frame, engine::Language language);

}  // namespace host::rewards
