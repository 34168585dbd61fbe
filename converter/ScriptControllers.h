// ScriptControllers.h -- the state-controller numbers.
//
// A controller number is 512 plus the keyword's index in this list. Each row: number,
// keyword as the state files spell it, and the name of its engine handler (Sctrl<Name>).
// 512..605 have handlers in the engine's StateControllerTable (indexed by number - 512);
// 606..609 are accepted by the converter and never handled. The parameters each
// controller takes are the converter's controller rules.
#pragma once

#include "converter/NumberingTable.h"

#include <cstdint>

// One row list feeds two expansions below, the enum of controller numbers and the table of their
// spellings, so a keyword and its number are written once and cannot drift apart. The counts are
// then derived from the table, compile-time checks pin the number of rows and their order, and the
// range test at the end relies on the numbers running without a gap. Neither expansion here uses
// the handler column. Order matters: a row inserted in the middle shifts the number of every row
// after it.
#define QM_CONTROLLER_LIST(X) \
    X(512, AFTERIMAGE,         AfterImage) \
    X(513, AFTERIMAGETIME,     AfterImageTime) \
    X(514, ALLPALFX,           AllPalFX) \
    X(515, ANGLEADD,           AngleAdd) \
    X(516, ANGLEDRAW,          AngleDraw) \
    X(517, ANGLEMUL,           AngleMul) \
    X(518, ANGLESET,           AngleSet) \
    X(519, APPENDTOCLIPBOARD,  AppendToClipboard) \
    X(520, ASSERTSPECIAL,      AssertSpecial) \
    X(521, ATTACKDIST,         AttackDist) \
    X(522, ATTACKMULSET,       AttackMulSet) \
    X(523, BGPALFX,            BGPalFX) \
    X(524, BINDTOPARENT,       BindToParent) \
    X(525, BINDTOROOT,         BindToRoot) \
    X(526, BINDTOTARGET,       BindToTarget) \
    X(527, CHANGEANIM,         ChangeAnim) \
    X(528, CHANGEANIM2,        ChangeAnim2) \
    X(529, CHANGESTATE,        ChangeState) \
    X(530, CLEARCLIPBOARD,     ClearClipboard) \
    X(531, CTRLSET,            CtrlSet) \
    X(532, DEFENCEMULSET,      DefenceMulSet) \
    X(533, DESTROYSELF,        DestroySelf) \
    X(534, DISPLAYTOCLIPBOARD, DisplayToClipboard) \
    X(535, ENVCOLOR,           EnvColor) \
    X(536, ENVSHAKE,           EnvShake) \
    X(537, EXPLOD,             Explod) \
    X(538, EXPLODBINDTIME,     ExplodBindTime) \
    X(539, FORCEFEEDBACK,      ForceFeedback) \
    X(540, FALLENVSHAKE,       FallEnvShake) \
    X(541, GAMEMAKEANIM,       GameMakeAnim) \
    X(542, GRAVITY,            Gravity) \
    X(543, HELPER,             Helper) \
    X(544, HITADD,             HitAdd) \
    X(545, HITBY,              HitBy) \
    X(546, HITDEF,             HitDef) \
    X(547, HITFALLDAMAGE,      HitFallDamage) \
    X(548, HITFALLSET,         HitFallSet) \
    X(549, HITFALLVEL,         HitFallVel) \
    X(550, HITOVERRIDE,        HitOverride) \
    X(551, HITVELSET,          HitVelSet) \
    X(552, LIFEADD,            LifeAdd) \
    X(553, LIFESET,            LifeSet) \
    X(554, MAKEDUST,           MakeDust) \
    X(555, MODIFYEXPLOD,       ModifyExplod) \
    X(556, MOVEHITRESET,       MoveHitReset) \
    X(557, NOTHITBY,           NotHitBy) \
    X(558, NULL,               Null) \
    X(559, OFFSET,             Offset) \
    X(560, PALFX,              PalFX) \
    X(561, PARENTVARADD,       ParentVarAdd) \
    X(562, PARENTVARSET,       ParentVarSet) \
    X(563, PAUSE,              Pause) \
    X(564, PLAYERPUSH,         PlayerPush) \
    X(565, PLAYSND,            PlaySnd) \
    X(566, POSADD,             PosAdd) \
    X(567, POSFREEZE,          PosFreeze) \
    X(568, POSSET,             PosSet) \
    X(569, POWERADD,           PowerAdd) \
    X(570, POWERSET,           PowerSet) \
    X(571, PROJECTILE,         Projectile) \
    X(572, REMOVEEXPLOD,       RemoveExplod) \
    X(573, REVERSALDEF,        ReversalDef) \
    X(574, SCREENBOUND,        ScreenBound) \
    X(575, SELFSTATE,          SelfState) \
    X(576, SPRPRIORITY,        SprPriority) \
    X(577, STATETYPESET,       StateTypeSet) \
    X(578, SNDPAN,             SndPan) \
    X(579, STOPSND,            StopSnd) \
    X(580, SUPERPAUSE,         SuperPause) \
    X(581, TARGETBIND,         TargetBind) \
    X(582, TARGETDROP,         TargetDrop) \
    X(583, TARGETFACING,       TargetFacing) \
    X(584, TARGETLIFEADD,      TargetLifeAdd) \
    X(585, TARGETPOWERADD,     TargetPowerAdd) \
    X(586, TARGETSTATE,        TargetState) \
    X(587, TARGETVELADD,       TargetVelAdd) \
    X(588, TARGETVELSET,       TargetVelSet) \
    X(589, TRANS,              Trans) \
    X(590, TURN,               Turn) \
    X(591, VARADD,             VarAdd) \
    X(592, VARRANDOM,          VarRandom) \
    X(593, VARRANGESET,        VarRangeSet) \
    X(594, VARSET,             VarSet) \
    X(595, VELADD,             VelAdd) \
    X(596, VELMUL,             VelMul) \
    X(597, VELSET,             VelSet) \
    X(598, WIDTH,              Width) \
    X(599, SETCOMMAND,         SetCommand) \
    X(600, ROOTVARADD,         RootVarAdd) \
    X(601, ROOTVARSET,         RootVarSet) \
    X(602, TAGIN,              TagIn) \
    X(603, TAGOUT,             TagOut) \
    X(604, PLAYMUSIC,          PlayMusic) \
    X(605, STOPMUSIC,          StopMusic) \
    X(606, REMAPKEY,           RemapKey) \
    X(607, PUTPIXEL,           PutPixel) \
    X(608, DRAWLINE,           DrawLine) \
    X(609, DRAWBOX,            DrawBox)

// The enum is unscoped, so its values convert to int without a cast, and its names land in the
// surrounding scope, where the scCTRL_ prefix keeps them apart.
enum ControllerNumber : uint16_t {
// Pasting with ## takes the keyword as spelled, without expanding it first. That is why row 558
// gives scCTRL_NULL although NULL is itself a standard macro; passing the keyword through another
// macro layer would break this.
#define QM_CONTROLLER_ENUM(number, keyword, handler) scCTRL_##keyword = number,
    QM_CONTROLLER_LIST(QM_CONTROLLER_ENUM)
#undef QM_CONTROLLER_ENUM
};

// Rows follow list order, so a number finds its row by subtraction: 527 - 512 = 15, the CHANGEANIM
// row. The # operator also keeps the raw spelling, so row 46 holds "NULL".
inline constexpr NumberedName kControllerTable[] = {
#define QM_CONTROLLER_ROW(number, keyword, handler) {number, #keyword},
    QM_CONTROLLER_LIST(QM_CONTROLLER_ROW)
#undef QM_CONTROLLER_ROW
};

inline constexpr int kFirstController = 512;
// The cast makes the size_t quotient an int, so the range test below compares signed values.
inline constexpr int kControllerCount = static_cast<int>(sizeof kControllerTable / sizeof kControllerTable[0]);
// One number can describe the handled controllers only while they form an unbroken run at the
// front of the list.
inline constexpr int kLastHandledController = scCTRL_STOPMUSIC;  // 606..609 have no handler
// Both ends count, hence the + 1: 605 - 512 + 1 = 94.
inline constexpr int kHandledControllerCount = kLastHandledController - kFirstController + 1;
// Adding or dropping a row stops the build until this figure is changed too.
static_assert(kControllerCount == 98, "98 controller keywords");
static_assert(kHandledControllerCount == 94, "94 controllers have engine handlers");
// The row count alone would still accept two swapped rows or a repeated number, and an enum allows
// duplicate values; this check ties each number to its position.
static_assert(RowsNumberedFrom(kControllerTable, kFirstController), "row i is controller 512 + i");

// True for a word that names a controller (512..609).
constexpr bool IsControllerNumber(int word) {
    // The upper bound is exclusive: 512 + 98 = 610, so 609 passes and 610 fails, as do negative
    // words and the end word 0xFFFF. True does not imply a handler: 606 passes, yet 606 - 512 = 94
    // lies one past the last handled index, 93.
    return word >= kFirstController && word < kFirstController + kControllerCount;
}
