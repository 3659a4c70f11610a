// The rules as the program's own game meets them: draws fresh and logged in live play, read
// back from the draw log in a replay; refusals in message windows, sounds through the sound
// player, the end-of-play bar of the field view.
#pragma once

#include "rules/rules_io.h"

namespace tc {

class GameRules : public RulesIO {
public:
    bool draw(double& value) override;
    void refuse(const std::string& caption, const std::vector<std::string>& lines,
                double textSize) override;
    void warn(const std::string& caption, const std::vector<std::string>& lines,
              double textSize) override;
    void sound(const std::string& name) override;
    void resultSound(const std::string& name) override;
    void playEnded(const std::string& message) override;
    void pause(double seconds) override;
};

// The one GameRules of the program, for GLOBAL.
RulesIO& gameRules();

// The click in GLOBAL applied to the program's game.
void ACTION();

}  // namespace tc
