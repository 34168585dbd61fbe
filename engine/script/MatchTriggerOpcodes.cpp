// MatchTriggerOpcodes.cpp -- the triggers that read the match around a character: the
// round and match state, who is winning, the game time and speed, the team set-up, the
// opponents, and names compared with text written in the script.
//
// Character triggers pop their operands, resolve their subject (a missing subject gives
// none), then read their inline words. Match triggers drop a pending redirection with
// its argument instead and read no character; outside a match they give none. Names are
// compared byte for byte with the inline string. The match's progress is read through
// the running scene's face (FightSceneCore): the round phase (3 and 4: decided), the
// round number and timer, and its results.
#include "engine/actors/characters/Character.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/files/TextParser.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/system/FramePacing.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/ScreenPackNames.h"
#include "engine/script/OpcodeHandlers.h"
#include "engine/script/OpcodeHandlers_local.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kPhaseDecided = 3;
constexpr int32_t kNetworkTicksPerSecond = 60;

// ---- Match triggers

// Drops the redirection and pushes read(scene), or none outside a match.
template <typename Read>
int MatchTrigger(ScriptContext& c, Read read) {
    c.ResetRedirect();
    const FightSceneCore* scene = GetFightScene();
    return PushResult(c, scene ? read(*scene) : Value());
}

bool Decided(const FightSceneCore& scene) { return scene.CurrentRoundPhase() >= kPhaseDecided; }

// ---- Names

using Name = std::optional<std::string_view>;

// The name `nameOf` gives for the subject compared with the inline string. Without a
// subject none; when nameOf finds no character, `missing`.
template <typename NameOf>
int NameTrigger(ScriptContext& c, bool negate, NameOf nameOf, const Value& missing) {
    Character* s = c.ResolveRedirect();
    uint16_t index = 0;
    if (!c.ReadOperand(index)) return 0;
    if (!s) return PushResult(c, Value());
    const Name name = nameOf(*s);
    if (!name) return PushResult(c, Value(missing));
    return PushResult(c, IntTruth((*name == c.GetString(index)) != negate));
}

Name OwnName(const Character& s) { return std::string_view(s.name); }
Name AuthorOf(const Character& s) { return std::string_view(s.authorName); }
Name NameOrNothing(const Character* c) { return c ? Name(std::string_view(c->name)) : std::nullopt; }
Name EnemyName(const Character& s) { return NameOrNothing(s.GetEnemy()); }
Name PartnerName(const Character& s) { return NameOrNothing(s.GetPartner()); }
Name EnemyPartnerName(const Character& s) { return NameOrNothing(s.GetEnemyPartner()); }

// A value of the stage's [Info] section ("" without it or without a stage).
Name StageInfo(const char* key) {
    const FightSceneCore* scene = GetFightScene();
    const TextParser* stage = scene ? scene->StageDefinition() : nullptr;
    return std::string_view(stage ? stage->GetString("Info", key, 0, "") : "");
}

int StageNameTrigger(ScriptContext& c, bool negate, const char* key) {
    return NameTrigger(c, negate, [key](const Character&) { return StageInfo(key); }, Value());
}

int MotifTrigger(ScriptContext& c, bool negate, const std::string& text) {
    return NameTrigger(c, negate, [&text](const Character&) { return Name(std::string_view(text)); }, Value());
}

// ---- Round results of a character

// WIN and LOSE and their forms: 0 until the round is decided, then whether the winning
// (losing) side is the subject's and `extra` holds.
template <typename Extra>
int ResultTrigger(ScriptContext& c, bool win, Extra extra) {
    Character* s = c.ResolveRedirect();
    const FightSceneCore* scene = GetFightScene();
    if (!s || !scene) return PushResult(c, Value());
    const int side = win ? scene->WinningSide() : scene->LosingSide();
    return PushResult(c, IntTruth(Decided(*scene) && side == s->teamSide && extra(*scene, *s)));
}

bool Always(const FightSceneCore&, const Character&) { return true; }
bool TimeIsUp(const FightSceneCore& scene, const Character&) { return scene.RoundTimer() == 0; }

// ---- Teams and opponents

// read(subject, scene), or none without a subject or outside a match.
template <typename Read>
int SceneSubjectTrigger(ScriptContext& c, Read read) {
    Character* s = c.ResolveRedirect();
    const FightSceneCore* scene = GetFightScene();
    return PushResult(c, s && scene ? read(*s, *scene) : Value());
}

// P2 of the subject: the first player of the other side while it has life left, else
// the first opposing player with life left, else the first opposing player.
const Character* P2Of(const Character& s, const FightSceneCore& scene) {
    const Character* enemy = s.GetEnemy();
    if (enemy && enemy->life > 0) return enemy;
    const Character* found = scene.FindP2(s);
    return found ? found : enemy;
}

template <typename Read>
int P2Trigger(ScriptContext& c, Read read) {
    return SceneSubjectTrigger(c, [&read](Character& s, const FightSceneCore& scene) {
        const Character* p2 = P2Of(s, scene);
        return p2 ? read(*p2) : Value();
    });
}

// P2's letter `field` compared with the popped letter (none reads as 0).
int P2LetterTrigger(ScriptContext& c, int32_t Character::*field, bool negate) {
    Value letter;
    if (!c.Pop(letter)) return 0;
    return P2Trigger(c, [&](const Character& p2) { return IntTruth((p2.*field == letter.ToInt()) != negate); });
}

int TeamModeTrigger(ScriptContext& c, bool negate) {
    Value mode;
    if (!c.Pop(mode)) return 0;
    return SceneSubjectTrigger(c, [&](Character& s, const FightSceneCore& scene) {
        const Character* root = s.RootCharacter();
        if (!root) return Value();
        return IntTruth((mode.ToInt() == scene.TeamModeOfSide(root->teamSide)) != negate);
    });
}

// Whether side 1 plays at home: in the games against the computer the computer's side
// is the home team.
std::optional<bool> HomeTeam(int gameType, int teamSide) {
    switch (gameType) {
    case kGameArcade:
    case kGameTeamArcade:
    case kGameSurvival:
    case kGameSurvivalCoop: return teamSide != 1;
    case kGameVersus:
    case kGameTeamVersus:
    case kGameTeamCoop:
    case kGameTraining:
    case kGameWatch:
    case kGameNetwork: return teamSide == 1;
    default: return std::nullopt;
    }
}

}  // namespace

// ---- Names

int OpAuthorName(ScriptContext& c) { return NameTrigger(c, false, AuthorOf, Value()); }
int OpAuthorNameNotEq(ScriptContext& c) { return NameTrigger(c, true, AuthorOf, Value()); }
int OpName(ScriptContext& c) { return NameTrigger(c, false, OwnName, Value()); }
int OpNameNotEq(ScriptContext& c) { return NameTrigger(c, true, OwnName, Value()); }
int OpP1Name(ScriptContext& c) { return OpName(c); }
int OpP1NameNotEq(ScriptContext& c) { return OpNameNotEq(c); }
int OpP2Name(ScriptContext& c) { return NameTrigger(c, false, EnemyName, Value()); }
int OpP2NameNotEq(ScriptContext& c) { return NameTrigger(c, true, EnemyName, Value()); }
int OpP3Name(ScriptContext& c) { return NameTrigger(c, false, PartnerName, Value::MakeInt(0)); }
int OpP3NameNotEq(ScriptContext& c) { return NameTrigger(c, true, PartnerName, Value::MakeInt(0)); }
int OpP4Name(ScriptContext& c) { return NameTrigger(c, false, EnemyPartnerName, Value::MakeInt(0)); }
int OpP4NameNotEq(ScriptContext& c) { return NameTrigger(c, true, EnemyPartnerName, Value::MakeInt(0)); }
int OpStageAuthorName(ScriptContext& c) { return StageNameTrigger(c, false, "author"); }
int OpStageAuthorNameNotEq(ScriptContext& c) { return StageNameTrigger(c, true, "author"); }
int OpStageName(ScriptContext& c) { return StageNameTrigger(c, false, "name"); }
int OpStageNameNotEq(ScriptContext& c) { return StageNameTrigger(c, true, "name"); }
int OpMotifAuthorName(ScriptContext& c) { return MotifTrigger(c, false, GetMotifAuthor()); }
int OpMotifAuthorNameNotEq(ScriptContext& c) { return MotifTrigger(c, true, GetMotifAuthor()); }
int OpMotifName(ScriptContext& c) { return MotifTrigger(c, false, GetMotifName()); }
int OpMotifNameNotEq(ScriptContext& c) { return MotifTrigger(c, true, GetMotifName()); }

// ---- Round and match

int OpDrawGame(ScriptContext& c) {
    return MatchTrigger(c, [](const FightSceneCore& m) { return IntTruth(Decided(m) && m.IsDrawGame()); });
}

int OpGameTime(ScriptContext& c) {
    return MatchTrigger(c, [](const FightSceneCore&) { return Value::MakeInt(GetGameTime()); });
}

int OpLose(ScriptContext& c) { return ResultTrigger(c, false, Always); }

int OpLoseKO(ScriptContext& c) {
    return ResultTrigger(c, false, [](const FightSceneCore&, const Character& s) { return s.life <= 0; });
}

int OpLoseTime(ScriptContext& c) { return ResultTrigger(c, false, TimeIsUp); }
int OpWin(ScriptContext& c) { return ResultTrigger(c, true, Always); }

int OpWinKO(ScriptContext& c) {
    return ResultTrigger(c, true, [](const FightSceneCore& m, const Character&) { return m.IsKO(); });
}

int OpWinTime(ScriptContext& c) { return ResultTrigger(c, true, TimeIsUp); }

int OpWinPerfect(ScriptContext& c) {
    return ResultTrigger(c, true, [](const FightSceneCore&, const Character& s) { return s.life >= s.lifeMax; });
}

int OpMatchNo(ScriptContext& c) {
    return MatchTrigger(c, [](const FightSceneCore& m) { return Value::MakeInt(m.MatchNo()); });
}

int OpMatchOver(ScriptContext& c) {
    return MatchTrigger(c, [](const FightSceneCore& m) { return IntTruth(m.IsMatchOver()); });
}

int OpRoundNo(ScriptContext& c) {
    return MatchTrigger(c, [](const FightSceneCore& m) { return Value::MakeInt(m.RoundNo()); });
}

int OpRoundsExisted(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(s.roundsExisted); });
}

int OpRoundState(ScriptContext& c) {
    return MatchTrigger(c, [](const FightSceneCore& m) { return Value::MakeInt(m.CurrentRoundPhase()); });
}

int OpRoundMax(ScriptContext& c) {
    return MatchTrigger(c, [](const FightSceneCore& m) { return Value::MakeInt(m.RoundsToWin()); });
}

int OpFinalRound(ScriptContext& c) {
    return MatchTrigger(c, [](const FightSceneCore& m) { return Value::MakeInt(m.IsFinalRound()); });
}

// The network match runs at 60 ticks a second on both machines whatever either
// measures; elsewhere the measured rate, never below 1.
int OpTicksPerSecond(ScriptContext& c) {
    return MatchTrigger(c, [](const FightSceneCore&) {
        if (GetGameType() == kGameNetwork) return Value::MakeInt(kNetworkTicksPerSecond);
        const int32_t rate = SaturatingTrunc(GetMeasuredFrameRate());
        if (rate > 0) return Value::MakeInt(rate);
        SetMeasuredFrameRate(1.0f);
        return Value::MakeInt(1);
    });
}

int OpPlayingMusic(ScriptContext& c) {
    return MatchTrigger(c, [](const FightSceneCore&) { return IntTruth(UpdateMusic()); });
}

int OpGetStageVar(ScriptContext& c) {
    Value fallback, index;
    if (!c.Pop(fallback) || !c.Pop(index)) return 0;
    c.ResetRedirect();
    uint16_t section = 0, key = 0;
    if (!c.ReadOperand(section) || !c.ReadOperand(key)) return 0;
    const FightSceneCore* scene = GetFightScene();
    if (!scene || !(fallback.IsInt() || fallback.IsFloat())) return PushResult(c, Value());
    const TextParser* stage = scene->StageDefinition();
    const std::string sectionName(c.GetString(section)), keyName(c.GetString(key));
    const int i = index.ToInt();
    if (fallback.IsInt()) {
        const int32_t d = fallback.ToInt();
        return PushResult(c, Value::MakeInt(stage ? stage->GetInt(sectionName, keyName, i, d) : d));
    }
    const float d = fallback.ToFloat();
    return PushResult(c, Value::MakeFloat(stage ? stage->GetFloat(sectionName, keyName, i, d) : d));
}

// ---- Team and opponents

int OpIsHomeTeam(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) {
        const std::optional<bool> home = HomeTeam(GetGameType(), s.teamSide);
        return home ? IntTruth(*home) : Value();
    });
}

int OpTeamMode(ScriptContext& c) { return TeamModeTrigger(c, false); }
int OpTeamModeNotEq(ScriptContext& c) { return TeamModeTrigger(c, true); }

int OpTeamSide(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) {
        const Character* root = s.RootCharacter();
        return root ? Value::MakeInt(root->teamSide) : Value();
    });
}

int OpNumEnemy(ScriptContext& c) {
    return SceneSubjectTrigger(c, [](Character& s, const FightSceneCore& m) { return Value::MakeInt(m.NumEnemy(s)); });
}

int OpNumPartner(ScriptContext& c) {
    return SceneSubjectTrigger(c, [](Character& s, const FightSceneCore& m) { return Value::MakeInt(m.NumPartner(s)); });
}

int OpPlayerIdExist(ScriptContext& c) {
    Value id;
    if (!c.Pop(id)) return 0;
    return SceneSubjectTrigger(c, [&id](Character& s, const FightSceneCore& m) {
        return id.IsNone() ? Value() : IntTruth(m.PlayerIdExists(s, id.ToInt()));
    });
}

int OpP2Life(ScriptContext& c) {
    return P2Trigger(c, [](const Character& p2) { return Value::MakeInt(p2.life); });
}

int OpP2MoveType(ScriptContext& c) { return P2LetterTrigger(c, &Character::moveType, false); }
int OpP2MoveTypeNotEq(ScriptContext& c) { return P2LetterTrigger(c, &Character::moveType, true); }

int OpP2StateNo(ScriptContext& c) {
    return P2Trigger(c, [](const Character& p2) { return Value::MakeInt(p2.stateNo); });
}

int OpP2StateType(ScriptContext& c) { return P2LetterTrigger(c, &Character::stateType, false); }
int OpP2StateTypeNotEq(ScriptContext& c) { return P2LetterTrigger(c, &Character::stateType, true); }
