// TriggerKeywords.h -- the converter's trigger keyword tokens (never written to a file).
//
// The state file reader turns an identifier that is a trigger keyword into the token
// 256 + its index here; the expression compiler dispatches on that token. STATETIME
// compiles to the TIME opcode; SNDEXIST and AILEVEL are reserved: recognised, but no
// expression accepts them.
#pragma once

#include "converter/NumberingTable.h"

#include <cstdint>

// Defines the converter's trigger keywords once, as rows of token number, identifier and spelling,
// and expands that list twice. One expansion makes the enumerators that code uses to name a token,
// the other a constant table that pairs each token with its text. Two compile-time checks then
// hold the list to a fixed length and an unbroken numbering, so a token converts to a table row by
// subtracting the first token. The range test at the end depends on the same property, since it
// looks only at the two ends of the numbering and never searches the table.
#define QM_TRIGGER_KEYWORD_LIST(X) \
    X(256, ABS,              "ABS") \
    X(257, ACOS,             "ACOS") \
    X(258, ALIVE,            "ALIVE") \
    X(259, ANIM,             "ANIM") \
    X(260, ANIMELEM,         "ANIMELEM") \
    X(261, ANIMELEMNO,       "ANIMELEMNO") \
    X(262, ANIMELEMTIME,     "ANIMELEMTIME") \
    X(263, ANIMEXIST,        "ANIMEXIST") \
    X(264, ANIMTIME,         "ANIMTIME") \
    X(265, ASIN,             "ASIN") \
    X(266, ATAN,             "ATAN") \
    X(267, AUTHORNAME,       "AUTHORNAME") \
    X(268, BACKEDGEBODYDIST, "BACKEDGEBODYDIST") \
    X(269, BACKEDGEDIST,     "BACKEDGEDIST") \
    X(270, CANRECOVER,       "CANRECOVER") \
    X(271, CEIL,             "CEIL") \
    X(272, COMMAND,          "COMMAND") \
    X(273, CONST,            "CONST") \
    X(274, COS,              "COS") \
    X(275, CTRL,             "CTRL") \
    X(276, DRAWGAME,         "DRAWGAME") \
    X(277, E,                "E") \
    X(278, EXP,              "EXP") \
    X(279, FACING,           "FACING") \
    X(280, FLOOR,            "FLOOR") \
    X(281, FRONTEDGEBODYDIST, "FRONTEDGEBODYDIST") \
    X(282, FRONTEDGEDIST,    "FRONTEDGEDIST") \
    X(283, FVAR,             "FVAR") \
    X(284, GAMETIME,         "GAMETIME") \
    X(285, GETHITVAR,        "GETHITVAR") \
    X(286, HITCOUNT,         "HITCOUNT") \
    X(287, HITDEFATTR,       "HITDEFATTR") \
    X(288, HITFALL,          "HITFALL") \
    X(289, HITOVER,          "HITOVER") \
    X(290, HITPAUSETIME,     "HITPAUSETIME") \
    X(291, HITSHAKEOVER,     "HITSHAKEOVER") \
    X(292, HITVEL,           "HITVEL") \
    X(293, ID,               "ID") \
    X(294, IFELSE,           "IFELSE") \
    X(295, INGUARDDIST,      "INGUARDDIST") \
    X(296, ISHELPER,         "ISHELPER") \
    X(297, ISHOMETEAM,       "ISHOMETEAM") \
    X(298, LIFE,             "LIFE") \
    X(299, LIFEMAX,          "LIFEMAX") \
    X(300, LOG,              "LOG") \
    X(301, LN,               "LN") \
    X(302, LOSE,             "LOSE") \
    X(303, LOSEKO,           "LOSEKO") \
    X(304, LOSETIME,         "LOSETIME") \
    X(305, MATCHNO,          "MATCHNO") \
    X(306, MATCHOVER,        "MATCHOVER") \
    X(307, MOVECONTACT,      "MOVECONTACT") \
    X(308, MOVEGUARDED,      "MOVEGUARDED") \
    X(309, MOVEHIT,          "MOVEHIT") \
    X(310, MOVETYPE,         "MOVETYPE") \
    X(311, MOVEREVERSED,     "MOVEREVERSED") \
    X(312, NAME,             "NAME") \
    X(313, NUMENEMY,         "NUMENEMY") \
    X(314, NUMEXPLOD,        "NUMEXPLOD") \
    X(315, NUMHELPER,        "NUMHELPER") \
    X(316, NUMPARTNER,       "NUMPARTNER") \
    X(317, NUMPROJ,          "NUMPROJ") \
    X(318, NUMPROJID,        "NUMPROJID") \
    X(319, NUMTARGET,        "NUMTARGET") \
    X(320, P1NAME,           "P1NAME") \
    X(321, P2BODYDIST,       "P2BODYDIST") \
    X(322, P2DIST,           "P2DIST") \
    X(323, P2LIFE,           "P2LIFE") \
    X(324, P2MOVETYPE,       "P2MOVETYPE") \
    X(325, P2NAME,           "P2NAME") \
    X(326, P2STATENO,        "P2STATENO") \
    X(327, P2STATETYPE,      "P2STATETYPE") \
    X(328, P3NAME,           "P3NAME") \
    X(329, P4NAME,           "P4NAME") \
    X(330, PALNO,            "PALNO") \
    X(331, PARENTDIST,       "PARENTDIST") \
    X(332, PI,               "PI") \
    X(333, POS,              "POS") \
    X(334, POWER,            "POWER") \
    X(335, POWERMAX,         "POWERMAX") \
    X(336, PLAYERIDEXIST,    "PLAYERIDEXIST") \
    X(337, PREVSTATENO,      "PREVSTATENO") \
    X(338, PROJCANCELTIME,   "PROJCANCELTIME") \
    X(339, PROJCONTACT,      "PROJCONTACT") \
    X(340, PROJCONTACTTIME,  "PROJCONTACTTIME") \
    X(341, PROJGUARDED,      "PROJGUARDED") \
    X(342, PROJGUARDEDTIME,  "PROJGUARDEDTIME") \
    X(343, PROJHIT,          "PROJHIT") \
    X(344, PROJHITTIME,      "PROJHITTIME") \
    X(345, RANDOM,           "RANDOM") \
    X(346, ROOTDIST,         "ROOTDIST") \
    X(347, ROUNDNO,          "ROUNDNO") \
    X(348, ROUNDSEXISTED,    "ROUNDSEXISTED") \
    X(349, ROUNDSTATE,       "ROUNDSTATE") \
    X(350, SCREENPOS,        "SCREENPOS") \
    X(351, SELFANIMEXIST,    "SELFANIMEXIST") \
    X(352, SIN,              "SIN") \
    X(353, STATENO,          "STATENO") \
    X(354, STATETIME,        "STATETIME") \
    X(355, STATETYPE,        "STATETYPE") \
    X(356, SYSFVAR,          "SYSFVAR") \
    X(357, SYSVAR,           "SYSVAR") \
    X(358, TAN,              "TAN") \
    X(359, TEAMMODE,         "TEAMMODE") \
    X(360, TEAMSIDE,         "TEAMSIDE") \
    X(361, TICKSPERSECOND,   "TICKSPERSECOND") \
    X(362, TIME,             "TIME") \
    X(363, TIMEMOD,          "TIMEMOD") \
    X(364, UNIQHITCOUNT,     "UNIQHITCOUNT") \
    X(365, VAR,              "VAR") \
    X(366, VEL,              "VEL") \
    X(367, WIN,              "WIN") \
    X(368, WINKO,            "WINKO") \
    X(369, WINTIME,          "WINTIME") \
    X(370, WINPERFECT,       "WINPERFECT") \
    X(371, ASSERTSPECIAL,    "ASSERTSPECIAL") \
    X(372, PHYSICS,          "PHYSICS") \
    X(373, ISAI,             "ISAI") \
    X(374, STAGENAME,        "STAGENAME") \
    X(375, STAGEAUTHORNAME,  "STAGEAUTHORNAME") \
    X(376, MOTIFNAME,        "MOTIFNAME") \
    X(377, MOTIFAUTHORNAME,  "MOTIFAUTHORNAME") \
    X(378, SPRITENO,         "SPRITENO") \
    X(379, GROUPNO,          "GROUPNO") \
    X(380, GETSTAGEVAR,      "GETSTAGEVAR") \
    X(381, PLAYINGMUSIC,     "PLAYINGMUSIC") \
    X(382, PLAYINGSND,       "PLAYINGSND") \
    X(383, ROUNDMAX,         "ROUNDMAX") \
    X(384, FINALROUND,       "FINALROUND") \
    X(385, ATAN2,            "ATAN2") \
    X(386, ATOF,             "ATOF") \
    X(387, ATOI,             "ATOI") \
    X(388, FTOA,             "FTOA") \
    X(389, ITOA,             "ITOA") \
    X(390, COSH,             "COSH") \
    X(391, FMOD,             "FMOD") \
    X(392, SINH,             "SINH") \
    X(393, SQRT,             "SQRT") \
    X(394, TANH,             "TANH") \
    X(395, CLAMP,            "CLAMP") \
    X(396, MAX,              "MAX") \
    X(397, MIN,              "MIN") \
    X(398, LERP,             "LERP") \
    X(399, RANDOMPICK,       "RANDOMPICK") \
    X(400, CAMERA,           "CAMERA") \
    X(401, RESOLUTIONSIZE,   "RESOLUTIONSIZE") \
    X(402, SNDEXIST,         "SNDEXIST") \
    X(403, AILEVEL,          "AILEVEL")

// The enum is unscoped, so an enumerator converts to int by itself and can be compared directly
// with a token kind. The values run up to 403, too large for an 8-bit underlying type.
enum TriggerKeyword : uint16_t {
// The prefix is needed because unscoped enumerators land in the surrounding scope, where bare
// names such as E, PI, MIN or MAX would easily collide. As an operand of ##, the identifier is
// pasted without being macro-expanded first, so a macro called MAX in some other header does not
// alter scTRIGGER_MAX.
#define QM_TRIGGER_KEYWORD_ENUM(number, id, keyword) scTRIGGER_##id = number,
    QM_TRIGGER_KEYWORD_LIST(QM_TRIGGER_KEYWORD_ENUM)
#undef QM_TRIGGER_KEYWORD_ENUM
};

// The row of a token is its number minus 256: token 277 is row 21, which holds "E". The array
// takes its length from the list, and being inline it is one shared object for all sources that
// include the header.
inline constexpr NumberedName kTriggerKeywordTable[] = {
#define QM_TRIGGER_KEYWORD_ROW(number, id, keyword) {number, keyword},
    QM_TRIGGER_KEYWORD_LIST(QM_TRIGGER_KEYWORD_ROW)
#undef QM_TRIGGER_KEYWORD_ROW
};

// Must equal the number in the list's first row, because both the numbering check and the range
// test count from it.
inline constexpr int kFirstTriggerKeyword = 256;
// The cast keeps the count signed, so that sums and comparisons with int token kinds stay in int.
inline constexpr int kTriggerKeywordCount =
    static_cast<int>(sizeof kTriggerKeywordTable / sizeof kTriggerKeywordTable[0]);
// Tokens 256 to 403 make 403 - 256 + 1 = 148 rows. This catches a row lost from or added to the
// end, which leaves the numbering itself unbroken; the literal has to change together with the
// list.
static_assert(kTriggerKeywordCount == 148, "148 trigger keywords");
// Catches what the count cannot: two swapped rows, or a number used twice while another is
// skipped, still add up to 148.
static_assert(RowsNumberedFrom(kTriggerKeywordTable, kFirstTriggerKeyword), "row i is token 256 + i");

// True also for the reserved keywords, so it tells that a token came from this list, not that an
// expression may use it. HITDEFATTR relies on it to accept a word of letters that the reader has
// already turned into a keyword token.
constexpr bool IsTriggerKeywordToken(int kind) {
    // The upper bound is exclusive: 256 + 148 = 404, so 403 passes while 404, 255 and negative
    // kinds fail.
    return kind >= kFirstTriggerKeyword && kind < kFirstTriggerKeyword + kTriggerKeywordCount;
}
