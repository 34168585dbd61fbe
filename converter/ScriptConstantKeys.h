// ScriptConstantKeys.h -- constants keys, the value slots they fill, and the CONST ids.
//
// A constants block's id is a key 0..45. Each key fills a run of consecutive slots of
// the 58-slot constants table, all of one type; the slot number is also the id that
// CONST(name) compiles to. The key FALL.DEFENCE_UP fills the slot that CONST reads as
// DATA.FALL.DEFENCE_MUL. The second slot of GUARD.SPARKNO and SPARKNO holds the source
// letter of the number (83 for an S prefix, 70 for F).
#pragma once

#include "converter/NumberingTable.h"

#include <cstdint>

// Defines two parallel numberings of one 58-slot constants table: the keys that fill slots and the
// CONST ids that read them. Each is an X-macro list expanded twice, into an enum and into a
// constexpr table, so the two expansions cannot drift apart. A key may fill two slots, hence key
// numbers and slot numbers diverge after the first such key, while a CONST id is the slot number
// itself. The static_asserts tie row order, slot runs and counts together at build time, so an
// edit to one list usually needs a matching edit to the other.
enum class SlotType : uint8_t { Int, Float };

// Rows: key, id, keyword, first slot, slot count, slot type.
#define QM_CONSTANT_KEY_LIST(X) \
    X( 0, AIRJUGGLE,          "AIRJUGGLE",  0, 1, Int) \
    X( 1, ATTACK,             "ATTACK",  1, 1, Int) \
    X( 2, DEFENCE,            "DEFENCE",  2, 1, Int) \
    X( 3, FALL_DEFENCE_UP,    "FALL.DEFENCE_UP",  3, 1, Float) \
    X( 4, FLOATPERSISTINDEX,  "FLOATPERSISTINDEX",  4, 1, Int) \
    X( 5, GUARD_SPARKNO,      "GUARD.SPARKNO",  5, 2, Int) \
    X( 6, INTPERSISTINDEX,    "INTPERSISTINDEX",  7, 1, Int) \
    X( 7, KO_ECHO,            "KO.ECHO",  8, 1, Int) \
    X( 8, LIEDOWN_TIME,       "LIEDOWN.TIME",  9, 1, Int) \
    X( 9, LIFE,               "LIFE", 10, 1, Int) \
    X(10, POWER,              "POWER", 11, 1, Int) \
    X(11, SPARKNO,            "SPARKNO", 12, 2, Int) \
    X(12, VOLUME,             "VOLUME", 14, 1, Int) \
    X(13, AIR_BACK,           "AIR.BACK", 15, 1, Int) \
    X(14, AIR_FRONT,          "AIR.FRONT", 16, 1, Int) \
    X(15, ATTACK_DIST,        "ATTACK.DIST", 17, 1, Int) \
    X(16, ATTACK_WIDTH,       "ATTACK.WIDTH", 18, 2, Int) \
    X(17, DRAW_OFFSET,        "DRAW.OFFSET", 20, 2, Int) \
    X(18, GROUND_BACK,        "GROUND.BACK", 22, 1, Int) \
    X(19, GROUND_FRONT,       "GROUND.FRONT", 23, 1, Int) \
    X(20, HEAD_POS,           "HEAD.POS", 24, 2, Int) \
    X(21, HEIGHT,             "HEIGHT", 26, 1, Int) \
    X(22, MID_POS,            "MID.POS", 27, 2, Int) \
    X(23, PROJ_ATTACK_DIST,   "PROJ.ATTACK.DIST", 29, 1, Int) \
    X(24, PROJ_DOSCALE,       "PROJ.DOSCALE", 30, 1, Int) \
    X(25, SHADOWOFFSET,       "SHADOWOFFSET", 31, 1, Int) \
    X(26, XSCALE,             "XSCALE", 32, 1, Float) \
    X(27, YSCALE,             "YSCALE", 33, 1, Float) \
    X(28, Z_WIDTH,            "Z.WIDTH", 34, 1, Int) \
    X(29, AIRJUMP_BACK,       "AIRJUMP.BACK", 35, 1, Float) \
    X(30, AIRJUMP_FWD,        "AIRJUMP.FWD", 36, 1, Float) \
    X(31, AIRJUMP_NEU,        "AIRJUMP.NEU", 37, 2, Float) \
    X(32, JUMP_BACK,          "JUMP.BACK", 39, 1, Float) \
    X(33, JUMP_FWD,           "JUMP.FWD", 40, 1, Float) \
    X(34, JUMP_NEU,           "JUMP.NEU", 41, 2, Float) \
    X(35, RUN_BACK,           "RUN.BACK", 43, 2, Float) \
    X(36, RUN_FWD,            "RUN.FWD", 45, 2, Float) \
    X(37, RUNJUMP_BACK,       "RUNJUMP.BACK", 47, 2, Float) \
    X(38, RUNJUMP_FWD,        "RUNJUMP.FWD", 49, 2, Float) \
    X(39, WALK_BACK,          "WALK.BACK", 51, 1, Float) \
    X(40, WALK_FWD,           "WALK.FWD", 52, 1, Float) \
    X(41, AIRJUMP_HEIGHT,     "AIRJUMP.HEIGHT", 53, 1, Int) \
    X(42, AIRJUMP_NUM,        "AIRJUMP.NUM", 54, 1, Int) \
    X(43, CROUCH_FRICTION,    "CROUCH.FRICTION", 55, 1, Float) \
    X(44, STAND_FRICTION,     "STAND.FRICTION", 56, 1, Float) \
    X(45, YACCEL,             "YACCEL", 57, 1, Float)

// The values are key numbers, not slots. To reach the slots, go through the firstSlot of the key's
// row in kConstantKeyTable.
enum ConstantKey : uint16_t {
// The id column exists because a keyword's dots cannot appear in an identifier: row 5,
// GUARD.SPARKNO, becomes scCONSTKEY_GUARD_SPARKNO = 5.
#define QM_CONSTANT_KEY_ENUM(number, id, keyword, firstSlot, slots, type) scCONSTKEY_##id = number,
    QM_CONSTANT_KEY_LIST(QM_CONSTANT_KEY_ENUM)
#undef QM_CONSTANT_KEY_ENUM
};

// One row of the key list. The members number and name must keep those names, since the templates
// RowsNumberedFrom and FindRowByName read them. Row 16 is ATTACK.WIDTH with first slot 18 and
// count 2, so it covers slots 18 and 19.
struct ConstantKeyInfo {
    int number;
    const char* name;
    // Equals the sum of the slot counts of all earlier rows. Key 7 starts at slot 8, because keys
    // 0..6 include one key with two slots.
    int firstSlot;
    // At least 1; a key with two slots has two CONST ids, such as SIZE.HEAD.POS.X and
    // SIZE.HEAD.POS.Y for HEAD.POS.
    int slotCount;
    // Holds for the whole run, so a key cannot mix an Int slot with a Float one.
    SlotType type;
};

// The member order of ConstantKeyInfo must match the initialisers here, which drop the id column
// because only the enum needs it.
inline constexpr ConstantKeyInfo kConstantKeyTable[] = {
#define QM_CONSTANT_KEY_ROW(number, id, keyword, firstSlot, slots, type) \
    {number, keyword, firstSlot, slots, SlotType::type},
    QM_CONSTANT_KEY_LIST(QM_CONSTANT_KEY_ROW)
#undef QM_CONSTANT_KEY_ROW
};

// Derived from the table, so it follows the list by itself; the literal in the assert below does
// not.
inline constexpr int kConstantKeyCount = static_cast<int>(sizeof kConstantKeyTable / sizeof kConstantKeyTable[0]);
// Twelve of the 46 keys fill two slots and the rest one, which gives 46 + 12 = 58.
inline constexpr int kConstantSlotCount = 58;
// Adding or removing a key stops the build here until this number is changed on purpose.
static_assert(kConstantKeyCount == 46, "46 constants keys");
// Makes a key usable directly as an index into the table, which FindRowByNumber also relies on.
static_assert(RowsNumberedFrom(kConstantKeyTable, 0), "row i is constants key i");

// True when the keys' slot runs follow one another without gap and fill every slot.
constexpr bool SlotRunsAreContiguous() {
    // The slot at which the next row has to start.
    int next = 0;
    for (const ConstantKeyInfo& key : kConstantKeyTable) {
        // The comparison catches gaps and overlaps alike. If MID.POS at slot 27 had a count of 1,
        // next would be 28 while PROJ.ATTACK.DIST starts at 29, and the check fails. The count
        // test refuses an empty run, which would otherwise pass unnoticed.
        if (key.firstSlot != next || key.slotCount < 1) return false;
        next += key.slotCount;
    }
    // Catches a list that is contiguous but too short or too long, which the test on each row
    // cannot see.
    return next == kConstantSlotCount;
}
static_assert(SlotRunsAreContiguous(), "the constants keys fill slots 0..57 in order");

// Slots that default to 1.0 when the constants section has no block for their key.
inline constexpr int kXScaleSlot = 32;
// A slot number, not a key: YSCALE is key 27 but fills slot 33. If an earlier key gains a slot,
// both scale constants have to move with it.
inline constexpr int kYScaleSlot = 33;

// CONST ids: the selector of CONST(name), equal to the slot it reads.
#define QM_CONST_ID_LIST(X) \
    X( 0, DATA_AIRJUGGLE,               "DATA.AIRJUGGLE") \
    X( 1, DATA_ATTACK,                  "DATA.ATTACK") \
    X( 2, DATA_DEFENCE,                 "DATA.DEFENCE") \
    X( 3, DATA_FALL_DEFENCE_MUL,        "DATA.FALL.DEFENCE_MUL") \
    X( 4, DATA_FLOATPERSISTINDEX,       "DATA.FLOATPERSISTINDEX") \
    X( 5, DATA_GUARD_SPARKNO,           "DATA.GUARD.SPARKNO") \
    X( 6, DATA_GUARD_SPARKNO_RES,       "DATA.GUARD.SPARKNO.RES") \
    X( 7, DATA_INTPERSISTINDEX,         "DATA.INTPERSISTINDEX") \
    X( 8, DATA_KO_ECHO,                 "DATA.KO.ECHO") \
    X( 9, DATA_LIEDOWN_TIME,            "DATA.LIEDOWN.TIME") \
    X(10, DATA_LIFE,                    "DATA.LIFE") \
    X(11, DATA_POWER,                   "DATA.POWER") \
    X(12, DATA_SPARKNO,                 "DATA.SPARKNO") \
    X(13, DATA_SPARKNO_RES,             "DATA.SPARKNO.RES") \
    X(14, DATA_VOLUME,                  "DATA.VOLUME") \
    X(15, SIZE_AIR_BACK,                "SIZE.AIR.BACK") \
    X(16, SIZE_AIR_FRONT,               "SIZE.AIR.FRONT") \
    X(17, SIZE_ATTACK_DIST,             "SIZE.ATTACK.DIST") \
    X(18, SIZE_ATTACK_WIDTH_BACK,       "SIZE.ATTACK.WIDTH.BACK") \
    X(19, SIZE_ATTACK_WIDTH_FRONT,      "SIZE.ATTACK.WIDTH.FRONT") \
    X(20, SIZE_DRAW_OFFSET_X,           "SIZE.DRAW.OFFSET.X") \
    X(21, SIZE_DRAW_OFFSET_Y,           "SIZE.DRAW.OFFSET.Y") \
    X(22, SIZE_GROUND_BACK,             "SIZE.GROUND.BACK") \
    X(23, SIZE_GROUND_FRONT,            "SIZE.GROUND.FRONT") \
    X(24, SIZE_HEAD_POS_X,              "SIZE.HEAD.POS.X") \
    X(25, SIZE_HEAD_POS_Y,              "SIZE.HEAD.POS.Y") \
    X(26, SIZE_HEIGHT,                  "SIZE.HEIGHT") \
    X(27, SIZE_MID_POS_X,               "SIZE.MID.POS.X") \
    X(28, SIZE_MID_POS_Y,               "SIZE.MID.POS.Y") \
    X(29, SIZE_PROJ_ATTACK_DIST,        "SIZE.PROJ.ATTACK.DIST") \
    X(30, SIZE_PROJ_DOSCALE,            "SIZE.PROJ.DOSCALE") \
    X(31, SIZE_SHADOWOFFSET,            "SIZE.SHADOWOFFSET") \
    X(32, SIZE_XSCALE,                  "SIZE.XSCALE") \
    X(33, SIZE_YSCALE,                  "SIZE.YSCALE") \
    X(34, SIZE_Z_WIDTH,                 "SIZE.Z.WIDTH") \
    X(35, VELOCITY_AIRJUMP_BACK_X,      "VELOCITY.AIRJUMP.BACK.X") \
    X(36, VELOCITY_AIRJUMP_FWD_X,       "VELOCITY.AIRJUMP.FWD.X") \
    X(37, VELOCITY_AIRJUMP_NEU_X,       "VELOCITY.AIRJUMP.NEU.X") \
    X(38, VELOCITY_AIRJUMP_Y,           "VELOCITY.AIRJUMP.Y") \
    X(39, VELOCITY_JUMP_BACK_X,         "VELOCITY.JUMP.BACK.X") \
    X(40, VELOCITY_JUMP_FWD_X,          "VELOCITY.JUMP.FWD.X") \
    X(41, VELOCITY_JUMP_NEU_X,          "VELOCITY.JUMP.NEU.X") \
    X(42, VELOCITY_JUMP_Y,              "VELOCITY.JUMP.Y") \
    X(43, VELOCITY_RUN_BACK_X,          "VELOCITY.RUN.BACK.X") \
    X(44, VELOCITY_RUN_BACK_Y,          "VELOCITY.RUN.BACK.Y") \
    X(45, VELOCITY_RUN_FWD_X,           "VELOCITY.RUN.FWD.X") \
    X(46, VELOCITY_RUN_FWD_Y,           "VELOCITY.RUN.FWD.Y") \
    X(47, VELOCITY_RUNJUMP_BACK_X,      "VELOCITY.RUNJUMP.BACK.X") \
    X(48, VELOCITY_RUNJUMP_BACK_Y,      "VELOCITY.RUNJUMP.BACK.Y") \
    X(49, VELOCITY_RUNJUMP_FWD_X,       "VELOCITY.RUNJUMP.FWD.X") \
    X(50, VELOCITY_RUNJUMP_FWD_Y,       "VELOCITY.RUNJUMP.FWD.Y") \
    X(51, VELOCITY_WALK_BACK_X,         "VELOCITY.WALK.BACK.X") \
    X(52, VELOCITY_WALK_FWD_X,          "VELOCITY.WALK.FWD.X") \
    X(53, MOVEMENT_AIRJUMP_HEIGHT,      "MOVEMENT.AIRJUMP.HEIGHT") \
    X(54, MOVEMENT_AIRJUMP_NUM,         "MOVEMENT.AIRJUMP.NUM") \
    X(55, MOVEMENT_CROUCH_FRICTION,     "MOVEMENT.CROUCH.FRICTION") \
    X(56, MOVEMENT_STAND_FRICTION,      "MOVEMENT.STAND.FRICTION") \
    X(57, MOVEMENT_YACCEL,              "MOVEMENT.YACCEL")

// These values run ahead of the key numbers once a two-slot key has passed: INTPERSISTINDEX is key
// 6, but DATA.INTPERSISTINDEX is id 7.
enum ConstId : uint16_t {
#define QM_CONST_ID_ENUM(number, id, name) scCONST_##id = number,
    QM_CONST_ID_LIST(QM_CONST_ID_ENUM)
#undef QM_CONST_ID_ENUM
};

// Uses NumberedName rows so that KeywordMap can index it. The map keeps a pointer to these rows
// instead of copying them, so the table needs static storage.
inline constexpr NumberedName kConstIdTable[] = {
#define QM_CONST_ID_ROW(number, id, name) {number, name},
    QM_CONST_ID_LIST(QM_CONST_ID_ROW)
#undef QM_CONST_ID_ROW
};

inline constexpr int kConstIdCount = static_cast<int>(sizeof kConstIdTable / sizeof kConstIdTable[0]);
// Compares the counts alone; which name reads which slot rests on the order of the two lists.
static_assert(kConstIdCount == kConstantSlotCount, "one CONST id per slot");
// With this, the number that a name lookup returns is also the row index and the slot.
static_assert(RowsNumberedFrom(kConstIdTable, 0), "row i is CONST id i");
// Moving the scale rows in the id list fails the build here, where otherwise the 1.0 defaults
// would land in other slots.
static_assert(kXScaleSlot == scCONST_SIZE_XSCALE && kYScaleSlot == scCONST_SIZE_YSCALE, "scale slots");
