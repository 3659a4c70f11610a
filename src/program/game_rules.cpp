/*
 * Passes what the rules ask for on to the program's draws, windows, sounds and field view, with
 * ACTION joining them to GLOBAL.
 */
#include "program/game_rules.h"

#include "display/field.h"
#include "display/messages.h"
#include "program/callbacks.h"
#include "records/draws.h"
#include "rules/action.h"
#include "state/global.h"

namespace tc {

bool GameRules::draw(double& value) { return RNGENERATE(value); }

void GameRules::refuse(const std::string& caption, const std::vector<std::string>& lines,
                       double textSize) {
    illegalWindow(caption, lines, textSize);
}

void GameRules::warn(const std::string& caption, const std::vector<std::string>& lines,
                     double textSize) {
    alertWindow(caption, lines, textSize);
}

void GameRules::sound(const std::string& name) { PLAY_SOUND(name); }
// Without "tc::" the name would find this method itself and recurse without end.
void GameRules::resultSound(const std::string& name) { tc::resultSound(name); }
void GameRules::playEnded(const std::string& message) {
    installBarActions();
    FIELD(message);
}
void GameRules::pause(double seconds) { SECONDS_DELAY(seconds); }

RulesIO& gameRules() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static GameRules rules;
    return rules;
}

// Picks the two-argument overload, so this is no recursion.
void ACTION() { ACTION(GLOBAL, gameRules()); }

}  // namespace tc
