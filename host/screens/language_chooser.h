#pragma once

#include <memory>

#include "engine/clip.h"
#include "engine/localized_text_clip.h"

namespace host {

class HostShell;

// The twenty language buttons `l1`..`l20` (frame 1 normal, 2 highlighted) and
// `lang_btn`, the chosen language's name, built into parent within area. A
// click chooses the language and frames continueButton by the button number.
void buildLanguageChooser(HostShell& host, engine::DisplayObject& parent, engine::Rect area,
                          std::weak_ptr<engine::Clip> continueButton);

// A continue button framed by language button number (frame N: the text of
// language N), created on the frame of the button chosen last.
std::shared_ptr<engine::LocalizedTextClip> makeNumberFramedContinue(HostShell& host,
                                                                    engine::Rect frame);

}  // namespace host
