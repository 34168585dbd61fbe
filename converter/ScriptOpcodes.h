// ScriptOpcodes.h -- the 241 opcodes of the expression bytecode.
//
// An opcode is one word 0..240, followed directly by its inline operand words. Code is
// postfix: operands are pushed first. Each row: number, name (printed as scFUNC_<name>),
// inline operand words, and what it does in stack notation ("a b -> a + b": pops b,
// then a, pushes the result). Triggers read the acting character, or the character a
// redirection opcode just before them selected.
#pragma once

#include "converter/NumberingTable.h"

#include <cstdint>

// One list of rows is expanded twice, first into the Opcode enumerators and then into
// kOpcodeTable, so a number, its name and its operand count cannot drift apart. Code that emits
// bytecode can use the scFUNC_ constants; code that reads it passes a word to FindOpcode and gets
// the row, or null. The lookup relies on row i holding opcode i, which is checked at compile time
// together with the row count. A new opcode therefore goes at the end with the next number, 241,
// and the expected count is raised with it.
#define QM_OPCODE_LIST(X) \
    X(  0, ADD,                   0, "a b -> a + b") \
    X(  1, SUB,                   0, "a b -> a - b") \
    X(  2, MUL,                   0, "a b -> a * b") \
    X(  3, DIV,                   0, "a b -> a / b (none on division by zero)") \
    X(  4, MOD,                   0, "a b -> a % b") \
    X(  5, POW,                   0, "a b -> a ** b") \
    X(  6, LNOT,                  0, "a -> !a") \
    X(  7, ANOT,                  0, "a -> ~a") \
    X(  8, MINUS,                 0, "a -> -a") \
    X(  9, EQ,                    0, "a b -> a = b") \
    X( 10, NOTEQ,                 0, "a b -> a != b") \
    X( 11, LT,                    0, "a b -> a < b") \
    X( 12, GT,                    0, "a b -> a > b") \
    X( 13, LTEQ,                  0, "a b -> a <= b") \
    X( 14, GTEQ,                  0, "a b -> a >= b") \
    X( 15, LAND,                  0, "a b -> a && b") \
    X( 16, LOR,                   0, "a b -> a || b") \
    X( 17, LXOR,                  0, "a b -> a ^^ b") \
    X( 18, AAND,                  0, "a b -> a & b") \
    X( 19, AOR,                   0, "a b -> a | b") \
    X( 20, AXOR,                  0, "a b -> a ^ b") \
    X( 21, EQ_OO,                 0, "x lo hi -> lo < x < hi (open interval)") \
    X( 22, EQ_OC,                 0, "x lo hi -> lo < x <= hi") \
    X( 23, EQ_CO,                 0, "x lo hi -> lo <= x < hi") \
    X( 24, EQ_CC,                 0, "x lo hi -> lo <= x <= hi (closed interval)") \
    X( 25, NOTEQ_OO,              0, "x lo hi -> not in (lo, hi)") \
    X( 26, NOTEQ_OC,              0, "x lo hi -> not in (lo, hi]") \
    X( 27, NOTEQ_CO,              0, "x lo hi -> not in [lo, hi)") \
    X( 28, NOTEQ_CC,              0, "x lo hi -> not in [lo, hi]") \
    X( 29, VAR_ASSIGN,            0, "i v -> v; var(i) := v") \
    X( 30, FVAR_ASSIGN,           0, "i v -> v; fvar(i) := v") \
    X( 31, PUSH_INT16,            1, "-> u16 (inline: value)") \
    X( 32, PUSH_INT32,            2, "-> i32 (inline: low, high)") \
    X( 33, PUSH_FLOAT,            2, "-> f32 (inline: low, high of the bits)") \
    X( 34, REDIR_PARENT,          0, "redirect the next trigger: parent") \
    X( 35, REDIR_ROOT,            0, "redirect: root") \
    X( 36, REDIR_PARTNER,         0, "redirect: partner") \
    X( 37, REDIR_HELPER,          0, "redirect: first helper") \
    X( 38, REDIR_TARGET,          0, "redirect: first target") \
    X( 39, REDIR_ENEMY,           0, "redirect: enemy") \
    X( 40, REDIR_ENEMYNEAR,       0, "redirect: nearest enemy") \
    X( 41, REDIR_HELPER_ID,       0, "id -> ; redirect: helper(id)") \
    X( 42, REDIR_TARGET_ID,       0, "id -> ; redirect: target(id)") \
    X( 43, REDIR_ENEMY_ID,        0, "n -> ; redirect: enemy(n)") \
    X( 44, REDIR_ENEMYNEAR_ID,    0, "n -> ; redirect: enemynear(n)") \
    X( 45, REDIR_PLAYERID,        0, "id -> ; redirect: playerid(id)") \
    X( 46, ABS,                   0, "x -> abs(x)") \
    X( 47, ACOS,                  0, "x -> acos(x)") \
    X( 48, ALIVE,                 0, "-> alive") \
    X( 49, ANIM,                  0, "-> anim") \
    X( 50, ANIMELEM,              1, "n -> animelem = n (inline: comparison)") \
    X( 51, ANIMELEM_2OP,          1, "n t -> animelem = n, op t (inline: comparison)") \
    X( 52, ANIMELEMNO,            0, "x -> animelemno(x)") \
    X( 53, ANIMELEMTIME,          0, "x -> animelemtime(x)") \
    X( 54, ANIMEXIST,             0, "x -> animexist(x)") \
    X( 55, ANIMTIME,              0, "-> animtime") \
    X( 56, ASIN,                  0, "x -> asin(x)") \
    X( 57, ATAN,                  0, "x -> atan(x)") \
    X( 58, AUTHORNAME,            1, "-> authorname = string (inline: index)") \
    X( 59, AUTHORNAME_NOTEQ,      1, "-> authorname != string (inline: index)") \
    X( 60, BACKEDGEBODYDIST,      0, "-> backedgebodydist") \
    X( 61, BACKEDGEDIST,          0, "-> backedgedist") \
    X( 62, CANRECOVER,            0, "-> canrecover") \
    X( 63, CEIL,                  0, "x -> ceil(x)") \
    X( 64, COMMAND,               1, "-> command = string (inline: index)") \
    X( 65, COMMAND_NOTEQ,         1, "-> command != string (inline: index)") \
    X( 66, CONST,                 0, "sel -> const(sel)") \
    X( 67, COS,                   0, "x -> cos(x)") \
    X( 68, CTRL,                  0, "-> ctrl") \
    X( 69, DRAWGAME,              0, "-> drawgame") \
    X( 70, EXP,                   0, "x -> exp(x)") \
    X( 71, FACING,                0, "-> facing") \
    X( 72, FLOOR,                 0, "x -> floor(x)") \
    X( 73, FRONTEDGEBODYDIST,     0, "-> frontedgebodydist") \
    X( 74, FRONTEDGEDIST,         0, "-> frontedgedist") \
    X( 75, FVAR,                  0, "x -> fvar(x)") \
    X( 76, GAMETIME,              0, "-> gametime") \
    X( 77, GETHITVAR,             0, "sel -> gethitvar(sel)") \
    X( 78, HITCOUNT,              0, "-> hitcount") \
    X( 79, HITDEFATTR,            2, "state m1..mk -> hitdefattr op (inline: comparison, k)") \
    X( 80, HITFALL,               0, "-> hitfall") \
    X( 81, HITOVER,               0, "-> hitover") \
    X( 82, HITPAUSETIME,          0, "-> hitpausetime") \
    X( 83, HITSHAKEOVER,          0, "-> hitshakeover") \
    X( 84, HITVEL_X,              0, "-> hitvel x") \
    X( 85, HITVEL_Y,              0, "-> hitvel y") \
    X( 86, ID,                    0, "-> id") \
    X( 87, IFELSE,                0, "a b c -> ifelse(a, b, c)") \
    X( 88, INGUARDDIST,           0, "-> inguarddist") \
    X( 89, ISHELPER,              0, "-> ishelper") \
    X( 90, ISHELPER_1OP,          0, "id -> ishelper(id)") \
    X( 91, ISHOMETEAM,            0, "-> ishometeam") \
    X( 92, LIFE,                  0, "-> life") \
    X( 93, LIFEMAX,               0, "-> lifemax") \
    X( 94, LOG,                   0, "a b -> log(a, b)") \
    X( 95, LN,                    0, "x -> ln(x)") \
    X( 96, LOSE,                  0, "-> lose") \
    X( 97, LOSEKO,                0, "-> loseko") \
    X( 98, LOSETIME,              0, "-> losetime") \
    X( 99, MATCHNO,               0, "-> matchno") \
    X(100, MATCHOVER,             0, "-> matchover") \
    X(101, MOVECONTACT,           0, "-> movecontact") \
    X(102, MOVEGUARDED,           0, "-> moveguarded") \
    X(103, MOVEHIT,               0, "-> movehit") \
    X(104, MOVETYPE,              0, "c -> movetype = c") \
    X(105, MOVETYPE_NOTEQ,        0, "c -> movetype != c") \
    X(106, MOVEREVERSED,          0, "-> movereversed") \
    X(107, NAME,                  1, "-> name = string (inline: index)") \
    X(108, NAME_NOTEQ,            1, "-> name != string (inline: index)") \
    X(109, NUMENEMY,              0, "-> numenemy") \
    X(110, NUMEXPLOD,             0, "-> numexplod") \
    X(111, NUMEXPLOD_1OP,         0, "id -> numexplod(id)") \
    X(112, NUMHELPER,             0, "-> numhelper") \
    X(113, NUMHELPER_1OP,         0, "id -> numhelper(id)") \
    X(114, NUMPARTNER,            0, "-> numpartner") \
    X(115, NUMPROJ,               0, "-> numproj") \
    X(116, NUMPROJID,             0, "x -> numprojid(x)") \
    X(117, NUMTARGET,             0, "-> numtarget") \
    X(118, NUMTARGET_1OP,         0, "id -> numtarget(id)") \
    X(119, P1NAME,                1, "-> p1name = string (inline: index)") \
    X(120, P1NAME_NOTEQ,          1, "-> p1name != string (inline: index)") \
    X(121, P2BODYDIST_X,          0, "-> p2bodydist x") \
    X(122, P2BODYDIST_Y,          0, "-> p2bodydist y") \
    X(123, P2DIST_X,              0, "-> p2dist x") \
    X(124, P2DIST_Y,              0, "-> p2dist y") \
    X(125, P2LIFE,                0, "-> p2life") \
    X(126, P2MOVETYPE,            0, "c -> p2movetype = c") \
    X(127, P2MOVETYPE_NOTEQ,      0, "c -> p2movetype != c") \
    X(128, P2NAME,                1, "-> p2name = string (inline: index)") \
    X(129, P2NAME_NOTEQ,          1, "-> p2name != string (inline: index)") \
    X(130, P2STATENO,             0, "-> p2stateno") \
    X(131, P2STATETYPE,           0, "c -> p2statetype = c") \
    X(132, P2STATETYPE_NOTEQ,     0, "c -> p2statetype != c") \
    X(133, P3NAME,                1, "-> p3name = string (inline: index)") \
    X(134, P3NAME_NOTEQ,          1, "-> p3name != string (inline: index)") \
    X(135, P4NAME,                1, "-> p4name = string (inline: index)") \
    X(136, P4NAME_NOTEQ,          1, "-> p4name != string (inline: index)") \
    X(137, PALNO,                 0, "-> palno") \
    X(138, PARENTDIST_X,          0, "-> parentdist x") \
    X(139, PARENTDIST_Y,          0, "-> parentdist y") \
    X(140, POS_X,                 0, "-> pos x") \
    X(141, POS_Y,                 0, "-> pos y") \
    X(142, POWER,                 0, "-> power") \
    X(143, POWERMAX,              0, "-> powermax") \
    X(144, PLAYERIDEXIST,         0, "x -> playeridexist(x)") \
    X(145, PREVSTATENO,           0, "-> prevstateno") \
    X(146, PROJCANCELTIME,        0, "x -> projcanceltime(x)") \
    X(147, PROJCONTACT,           0, "id v -> projcontact(id) = v") \
    X(148, PROJCONTACT_2OP,       1, "id v t -> projcontact(id) = v, op t (inline: comparison)") \
    X(149, PROJCONTACTTIME,       0, "x -> projcontacttime(x)") \
    X(150, PROJGUARDED,           0, "id v -> projguarded(id) = v") \
    X(151, PROJGUARDED_2OP,       1, "id v t -> projguarded(id) = v, op t (inline: comparison)") \
    X(152, PROJGUARDEDTIME,       0, "x -> projguardedtime(x)") \
    X(153, PROJHIT,               0, "id v -> projhit(id) = v") \
    X(154, PROJHIT_2OP,           1, "id v t -> projhit(id) = v, op t (inline: comparison)") \
    X(155, PROJHITTIME,           0, "x -> projhittime(x)") \
    X(156, RANDOM,                0, "-> random") \
    X(157, ROOTDIST_X,            0, "-> rootdist x") \
    X(158, ROOTDIST_Y,            0, "-> rootdist y") \
    X(159, ROUNDNO,               0, "-> roundno") \
    X(160, ROUNDSEXISTED,         0, "-> roundsexisted") \
    X(161, ROUNDSTATE,            0, "-> roundstate") \
    X(162, SCREENPOS_X,           0, "-> screenpos x") \
    X(163, SCREENPOS_Y,           0, "-> screenpos y") \
    X(164, SELFANIMEXIST,         0, "x -> selfanimexist(x)") \
    X(165, SIN,                   0, "x -> sin(x)") \
    X(166, STATENO,               0, "-> stateno") \
    X(167, STATETYPE,             0, "c -> statetype = c") \
    X(168, STATETYPE_NOTEQ,       0, "c -> statetype != c") \
    X(169, SYSFVAR,               0, "x -> sysfvar(x)") \
    X(170, SYSVAR,                0, "x -> sysvar(x)") \
    X(171, TAN,                   0, "x -> tan(x)") \
    X(172, TEAMMODE,              0, "c -> teammode = c") \
    X(173, TEAMMODE_NOTEQ,        0, "c -> teammode != c") \
    X(174, TEAMSIDE,              0, "-> teamside") \
    X(175, TICKSPERSECOND,        0, "-> tickspersecond") \
    X(176, TIME,                  0, "-> time") \
    X(177, TIMEMOD,               1, "a b -> time % a op b (inline: comparison)") \
    X(178, UNIQHITCOUNT,          0, "-> uniqhitcount") \
    X(179, VAR,                   0, "x -> var(x)") \
    X(180, VEL_X,                 0, "-> vel x") \
    X(181, VEL_Y,                 0, "-> vel y") \
    X(182, WIN,                   0, "-> win") \
    X(183, WINKO,                 0, "-> winko") \
    X(184, WINTIME,               0, "-> wintime") \
    X(185, WINPERFECT,            0, "-> winperfect") \
    X(186, PHYSICS,               0, "c -> physics = c") \
    X(187, PHYSICS_NOTEQ,         0, "c -> physics != c") \
    X(188, ASSERTSPECIAL,         0, "flags -> assertspecial(flags)") \
    X(189, ANIMELEM_1OP,          0, "e v -> animelem(e) = v") \
    X(190, PUSH_OMITTED,          0, "-> omitted") \
    X(191, PUSH_INT_ZERO,         0, "-> 0") \
    X(192, PUSH_INT_ONE,          0, "-> 1") \
    X(193, ISAI,                  0, "-> isai") \
    X(194, STAGEAUTHORNAME,       1, "-> stageauthorname = string (inline: index)") \
    X(195, STAGEAUTHORNAME_NOTEQ, 1, "-> stageauthorname != string (inline: index)") \
    X(196, STAGENAME,             1, "-> stagename = string (inline: index)") \
    X(197, STAGENAME_NOTEQ,       1, "-> stagename != string (inline: index)") \
    X(198, MOTIFAUTHORNAME,       1, "-> motifauthorname = string (inline: index)") \
    X(199, MOTIFAUTHORNAME_NOTEQ, 1, "-> motifauthorname != string (inline: index)") \
    X(200, MOTIFNAME,             1, "-> motifname = string (inline: index)") \
    X(201, MOTIFNAME_NOTEQ,       1, "-> motifname != string (inline: index)") \
    X(202, SPRITENO,              0, "-> spriteno") \
    X(203, GROUPNO,               0, "-> groupno") \
    X(204, GETSTAGEVAR,           2, "x y -> getstagevar (inline: section, key)") \
    X(205, PUSH_STRING,           1, "-> string (inline: index)") \
    X(206, PLAYINGMUSIC,          0, "-> playingmusic") \
    X(207, PLAYINGSND,            0, "x -> playingsnd(x)") \
    X(208, ROUNDMAX,              0, "-> roundmax") \
    X(209, FINALROUND,            0, "-> finalround") \
    X(210, SHIFT_L,               0, "a b -> a << b") \
    X(211, SHIFT_R,               0, "a b -> a >> b") \
    X(212, ATAN2,                 0, "a b -> atan2(a, b)") \
    X(213, ATOF,                  0, "x -> atof(x)") \
    X(214, ATOI,                  0, "x -> atoi(x)") \
    X(215, FTOA,                  0, "x -> ftoa(x)") \
    X(216, ITOA,                  0, "x -> itoa(x)") \
    X(217, COSH,                  0, "x -> cosh(x)") \
    X(218, FMOD,                  0, "a b -> fmod(a, b)") \
    X(219, SINH,                  0, "x -> sinh(x)") \
    X(220, SQRT,                  0, "x -> sqrt(x)") \
    X(221, TANH,                  0, "x -> tanh(x)") \
    X(222, CLAMP,                 0, "a b c -> clamp(a, b, c)") \
    X(223, MAX,                   1, "a1..an -> max (inline: n)") \
    X(224, MIN,                   1, "a1..an -> min (inline: n)") \
    X(225, LERP,                  0, "a b c -> lerp(a, b, c)") \
    X(226, REDIR_PLAYER,          0, "n -> ; redirect: player(n)") \
    X(227, RANDOMPICK,            1, "a1..an -> one of them at random (inline: n)") \
    X(228, CAMERA_X,              0, "-> camera x") \
    X(229, CAMERA_Y,              0, "-> camera y") \
    X(230, CAMERA_Z,              0, "-> camera z") \
    X(231, RESOLUTIONSIZE_X,      0, "-> resolutionsize x") \
    X(232, RESOLUTIONSIZE_Y,      0, "-> resolutionsize y") \
    X(233, RESOLUTIONSIZE_Z,      0, "-> resolutionsize z") \
    X(234, POS_Z,                 0, "-> pos z") \
    X(235, VEL_Z,                 0, "-> vel z") \
    X(236, HITVEL_Z,              0, "-> hitvel z") \
    X(237, P2BODYDIST_Z,          0, "-> p2bodydist z") \
    X(238, P2DIST_Z,              0, "-> p2dist z") \
    X(239, PARENTDIST_Z,          0, "-> parentdist z") \
    X(240, ROOTDIST_Z,            0, "-> rootdist z")

// Notes on the tricky rows:
// - 31 PUSH_INT16 pushes its operand unsigned (0..65535); negative literals use 32.
// - 21..28 are interval comparisons: O is an open end, C a closed end (EQ_OC is
//   lo < x <= hi); the NOTEQ forms are their negation.
// - 29 and 30 leave the assigned value on the stack.
// - 34..45 and 226 push nothing of their own: they make the trigger opcode that follows
//   them (after its operands) read another character. The _ID forms pop the id or
//   index that was pushed before the trigger's operands.
// - 50, 51, 148, 151, 154, 177 carry a comparison token (ScriptFormat.h) inline; 79
//   carries the token and the number of attribute masks pushed before it.
// - 58..201 name comparisons carry a string index; the _NOTEQ forms negate.
// - 223, 224, 227 carry the number of arguments pushed before them.

enum Opcode : uint16_t {
// Turns a row into one enumerator: X(49, ANIM, ...) becomes scFUNC_ANIM = 49 and a comma. The
// comma belongs to the macro because the rows have no separator, and C++ accepts the one left
// after the last enumerator. The name is used only beside ##, so it is pasted as written even if
// some header defines a macro spelled MIN or MAX. The last two parameters are unused here but must
// stay, since each row passes four arguments.
#define QM_OPCODE_ENUM(number, name, inlineWords, effect) scFUNC_##name = number,
    // The values come from the rows' own numbers, not from their position, so moving a row would
    // leave these constants alone and disturb only the table, where the numbering check stops the
    // build. The enumerators are unscoped and land in the surrounding scope; the prefix keeps
    // scFUNC_ANIM (49) apart from scSTATEDEF_ANIM (768) and scPARAM_ANIM (1053).
    QM_OPCODE_LIST(QM_OPCODE_ENUM)
#undef QM_OPCODE_ENUM
};

// What a reader of the bytecode needs to step over one instruction and print it. Rows are
// initialized by position, so the members must stay in the order QM_OPCODE_ROW writes them.
// Example: PUSH_INT32 stores 70000 as the words 32, 4464, 1, because 70000 = 1 * 65536 + 4464 and
// the low half comes first; inlineWords is 2, so the instruction takes three words. Both texts are
// string literals that live as long as the program.
struct OpcodeInfo {
    // Repeats the row's index, which looks redundant but is what lets the compiler check the order
    // of the table. An Opcode converts to int implicitly, so comparing this with an scFUNC_
    // constant needs no cast.
    int number;
    // Built from the same token as the enumerator, so the printed name and the constant agree as
    // long as QM_OPCODE_ENUM and QM_OPCODE_ROW use the same prefix. The compile-time checks cover
    // only the count and the numbers; a prefix changed in one macro alone would still compile.
    const char* name;  // "scFUNC_ADD"
    // Is 0, 1 or 2 in the rows above. With an opcode at word i the next one is at i + 1 +
    // inlineWords, so a wrong value would make a decoder take operands for opcodes from there on.
    // It does not tell how many values are popped: MAX has one inline word, and that word holds
    // the count, so the maximum of three values is three pushes followed by 223, 3. HITDEFATTR has
    // two, the comparison and then k, the number of masks lying above the state on the stack.
    int inlineWords;   // operand words that follow the opcode word
    // Stack notation with the top of the stack on the right. Order matters for rows such as SUB:
    // pushing 7 and then 3 gives 4, not -4. For the interval rows x is pushed first: with 5, 1, 5
    // pushed, EQ_OC tests 1 < 5 <= 5 and holds, while EQ_OO needs 5 < 5 and fails. Commas in this
    // text do not split the macro arguments, because they are inside a string literal.
    const char* effect;
};

// The array size is left to the rows on purpose: with a written size of 241, a missing row would
// be filled with zeros and still be counted. #name makes text of the token and adjacent literals
// join, so X(31, PUSH_INT16, ...) gives {31, "scFUNC_PUSH_INT16", 1, ...}. Being inline, the table
// is one object for the whole program, so pointers to its rows can be compared across source
// files. The list is one logical line joined by backslashes; a // comment on a row would swallow
// the rows after it.
inline constexpr OpcodeInfo kOpcodeTable[] = {
#define QM_OPCODE_ROW(number, name, inlineWords, effect) {number, "scFUNC_" #name, inlineWords, effect},
    QM_OPCODE_LIST(QM_OPCODE_ROW)
#undef QM_OPCODE_ROW
};

// Bytes of the array divided by bytes of one row, which works only while kOpcodeTable is an array
// and not a pointer. The cast makes the count signed, so comparing an int word with it does not
// turn -1 into a huge unsigned value.
inline constexpr int kOpcodeCount = static_cast<int>(sizeof kOpcodeTable / sizeof kOpcodeTable[0]);
// Catches what the numbering check cannot: if the last row, ROOTDIST_Z, were dropped, the rest
// would still run from 0 to 239 without a gap. Change the number and the message together when a
// row is added.
static_assert(kOpcodeCount == 241, "the bytecode has 241 opcodes");
// Catches what the count cannot: two swapped rows, or one number used twice and another left out,
// still make 241 rows. FindOpcode depends on this order, as it passes 0 as the number of the first
// row. Inserting a row in the middle would force all later opcodes to be renumbered and change the
// meaning of bytecode already written.
static_assert(RowsNumberedFrom(kOpcodeTable, 0), "row i of the opcode table is opcode i");

// The row of an opcode, or null for a word that is no opcode.
inline const OpcodeInfo* FindOpcode(int word) { return FindRowByNumber(kOpcodeTable, 0, word); }
