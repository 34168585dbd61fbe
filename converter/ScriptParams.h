// ScriptParams.h -- the id words of statedef and controller blocks.
//
// A statedef block's id is a statedef parameter (768..783). A controller block's id is
// its line type: 4 TRIGGERALL, 4 + n TRIGGERn (n = 1..30), or a controller parameter
// (1024..1267). A TYPE line names the controller and is never a block, so 1236 is never
// written.
#pragma once

#include "converter/NumberingTable.h"

#include <cstdint>

// Numbers the keywords that can head a block and supplies tests that tell some kinds of id apart.
// Two row lists each feed an enum of constants and a table from number to keyword, and
// compile-time checks hold each table to its count and to consecutive numbers. Trigger ids are
// computed instead of listed. The ranges do not meet: triggers take 4 to 34, statedef parameters
// 768 to 783 and controller parameters 1024 to 1267, so the id word alone shows its kind.
#define QM_STATEDEF_PARAM_LIST(X) \
    X(768, ANIM,            "ANIM") \
    X(769, CTRL,            "CTRL") \
    X(770, FACEP2,          "FACEP2") \
    X(771, HITCOUNTPERSIST, "HITCOUNTPERSIST") \
    X(772, HITDEFPERSIST,   "HITDEFPERSIST") \
    X(773, JUGGLE,          "JUGGLE") \
    X(774, MOVEHITPERSIST,  "MOVEHITPERSIST") \
    X(775, MOVETYPE,        "MOVETYPE") \
    X(776, PHYSICS,         "PHYSICS") \
    X(777, POWERADD,        "POWERADD") \
    X(778, SPRPRIORITY,     "SPRPRIORITY") \
    X(779, TYPE,            "TYPE") \
    X(780, VELSET,          "VELSET") \
    X(781, LAYER,           "LAYER") \
    X(782, UNDER,           "UNDER") \
    X(783, ONTOP,           "ONTOP")

// The enumerators are unscoped, so they convert to int without a cast but need their prefix: LAYER
// is 781 here and 1262 as a controller parameter. The 16-bit base type holds the id in one word;
// 783 would not fit a byte.
enum StatedefParam : uint16_t {
// Pastes the id column, because only identifier characters can follow the prefix: X(773, JUGGLE,
// "JUGGLE") becomes scSTATEDEF_JUGGLE = 773 and a comma. The keyword argument is ignored here and
// used by the row macro of the table.
#define QM_STATEDEF_PARAM_ENUM(number, id, keyword) scSTATEDEF_##id = number,
    QM_STATEDEF_PARAM_LIST(QM_STATEDEF_PARAM_ENUM)
#undef QM_STATEDEF_PARAM_ENUM
};

// Row i belongs to id 768 + i, so PHYSICS (776) is row 8. The order is by number, not by keyword:
// LAYER, UNDER and ONTOP come after VELSET, so a search by keyword cannot assume alphabetical
// order. The size is left open because a written one would hide a missing row behind zeros.
inline constexpr NumberedName kStatedefParamTable[] = {
#define QM_STATEDEF_PARAM_ROW(number, id, keyword) {number, keyword},
    QM_STATEDEF_PARAM_LIST(QM_STATEDEF_PARAM_ROW)
#undef QM_STATEDEF_PARAM_ROW
};

// Subtracting this from an id gives its row: 779 - 768 = 11, TYPE. It has to equal the number in
// the first row, or the numbering check fails.
inline constexpr int kFirstStatedefParam = 768;
// Follows the table, so the last valid id can be computed as 768 + 16 - 1 = 783 instead of being
// written a second time.
inline constexpr int kStatedefParamCount =
    static_cast<int>(sizeof kStatedefParamTable / sizeof kStatedefParamTable[0]);
// Guards the end of the list: without the ONTOP row, 768 to 782 would still be consecutive and
// pass the numbering check. A new parameter takes 784 and makes this 17.
static_assert(kStatedefParamCount == 16, "16 statedef parameters");
// Guards the order inside the list: two swapped rows keep the count at 16, but a lookup by index
// would then return the wrong keyword for both ids.
static_assert(RowsNumberedFrom(kStatedefParamTable, kFirstStatedefParam), "row i is id 768 + i");

// Line types of trigger blocks.
inline constexpr int kLineTypeTriggerAll = 4;
// The largest n of TRIGGERn. It also sets the end of the range test, 4 + 30 = 34, so raising it
// widens IsTriggerLineType; the highest id must stay below 768 to keep clear of the statedef
// parameters.
inline constexpr int kMaxTriggerNumber = 30;
// TRIGGER1 gives 5 and TRIGGER30 gives 34. The argument is not checked: 0 gives 4, the id of
// TRIGGERALL, and 31 gives 35, which IsTriggerLineType rejects, so the caller has to test n
// against the limits first.
constexpr int TriggerLineType(int n) { return kLineTypeTriggerAll + n; }  // n = 1..30
// True for TRIGGERALL as well as for the numbered triggers, 31 ids in all. A caller that must tell
// them apart compares with kLineTypeTriggerAll; a positive lineType - kLineTypeTriggerAll is the
// trigger's number.
constexpr bool IsTriggerLineType(int lineType) {
    // Both ends are included: 4 and 34 pass, 3 and 35 do not. The upper end goes through
    // TriggerLineType so that the offset is written in one place.
    return lineType >= kLineTypeTriggerAll && lineType <= TriggerLineType(kMaxTriggerNumber);
}

// The rows call ROW, not X: one parameter is itself named X.
#define QM_CONTROLLER_PARAM_LIST(ROW) \
    ROW(1024, ABSOLUTE,                   "ABSOLUTE") \
    ROW(1025, ABSPAN,                     "ABSPAN") \
    ROW(1026, ACCEL,                      "ACCEL") \
    ROW(1027, ADD,                        "ADD") \
    ROW(1028, AFFECTTEAM,                 "AFFECTTEAM") \
    ROW(1029, AFTERIMAGE_FRAMEGAP,        "AFTERIMAGE.FRAMEGAP") \
    ROW(1030, AFTERIMAGE_LENGTH,          "AFTERIMAGE.LENGTH") \
    ROW(1031, AFTERIMAGE_PALADD,          "AFTERIMAGE.PALADD") \
    ROW(1032, AFTERIMAGE_PALBRIGHT,       "AFTERIMAGE.PALBRIGHT") \
    ROW(1033, AFTERIMAGE_PALCOLOR,        "AFTERIMAGE.PALCOLOR") \
    ROW(1034, AFTERIMAGE_PALCONTRAST,     "AFTERIMAGE.PALCONTRAST") \
    ROW(1035, AFTERIMAGE_PALINVERTALL,    "AFTERIMAGE.PALINVERTALL") \
    ROW(1036, AFTERIMAGE_PALMUL,          "AFTERIMAGE.PALMUL") \
    ROW(1037, AFTERIMAGE_PALPOSTBRIGHT,   "AFTERIMAGE.PALPOSTBRIGHT") \
    ROW(1038, AFTERIMAGE_TIME,            "AFTERIMAGE.TIME") \
    ROW(1039, AFTERIMAGE_TIMEGAP,         "AFTERIMAGE.TIMEGAP") \
    ROW(1040, AFTERIMAGE_TRANS,           "AFTERIMAGE.TRANS") \
    ROW(1041, AIR_ANIMTYPE,               "AIR.ANIMTYPE") \
    ROW(1042, AIR_CORNERPUSH_VELOFF,      "AIR.CORNERPUSH.VELOFF") \
    ROW(1043, AIR_FALL,                   "AIR.FALL") \
    ROW(1044, AIR_HITTIME,                "AIR.HITTIME") \
    ROW(1045, AIR_JUGGLE,                 "AIR.JUGGLE") \
    ROW(1046, AIR_TYPE,                   "AIR.TYPE") \
    ROW(1047, AIR_VELOCITY,               "AIR.VELOCITY") \
    ROW(1048, AIRGUARD_CORNERPUSH_VELOFF, "AIRGUARD.CORNERPUSH.VELOFF") \
    ROW(1049, AIRGUARD_CTRLTIME,          "AIRGUARD.CTRLTIME") \
    ROW(1050, AIRGUARD_VELOCITY,          "AIRGUARD.VELOCITY") \
    ROW(1051, ALPHA,                      "ALPHA") \
    ROW(1052, AMPL,                       "AMPL") \
    ROW(1053, ANIM,                       "ANIM") \
    ROW(1054, ANIMTYPE,                   "ANIMTYPE") \
    ROW(1055, ATTACK_WIDTH,               "ATTACK.WIDTH") \
    ROW(1056, ATTR,                       "ATTR") \
    ROW(1057, BINDTIME,                   "BINDTIME") \
    ROW(1058, CHAINID,                    "CHAINID") \
    ROW(1059, CHANNEL,                    "CHANNEL") \
    ROW(1060, COLOR,                      "COLOR") \
    ROW(1061, CTRL,                       "CTRL") \
    ROW(1062, DAMAGE,                     "DAMAGE") \
    ROW(1063, DARKEN,                     "DARKEN") \
    ROW(1064, DOWN_BOUNCE,                "DOWN.BOUNCE") \
    ROW(1065, DOWN_CORNERPUSH_VELOFF,     "DOWN.CORNERPUSH.VELOFF") \
    ROW(1066, DOWN_HITTIME,               "DOWN.HITTIME") \
    ROW(1067, DOWN_VELOCITY,              "DOWN.VELOCITY") \
    ROW(1068, EDGE,                       "EDGE") \
    ROW(1069, ELEM,                       "ELEM") \
    ROW(1070, ENDCMDBUFTIME,              "ENDCMDBUFTIME") \
    ROW(1071, ENVSHAKE_AMPL,              "ENVSHAKE.AMPL") \
    ROW(1072, ENVSHAKE_FREQ,              "ENVSHAKE.FREQ") \
    ROW(1073, ENVSHAKE_PHASE,             "ENVSHAKE.PHASE") \
    ROW(1074, ENVSHAKE_TIME,              "ENVSHAKE.TIME") \
    ROW(1075, EXCLUDEID,                  "EXCLUDEID") \
    ROW(1076, FACEP2,                     "FACEP2") \
    ROW(1077, FACING,                     "FACING") \
    ROW(1078, FALL,                       "FALL") \
    ROW(1079, FALL_ANIMTYPE,              "FALL.ANIMTYPE") \
    ROW(1080, FALL_DAMAGE,                "FALL.DAMAGE") \
    ROW(1081, FALL_ENVSHAKE_AMPL,         "FALL.ENVSHAKE.AMPL") \
    ROW(1082, FALL_ENVSHAKE_FREQ,         "FALL.ENVSHAKE.FREQ") \
    ROW(1083, FALL_ENVSHAKE_PHASE,        "FALL.ENVSHAKE.PHASE") \
    ROW(1084, FALL_ENVSHAKE_TIME,         "FALL.ENVSHAKE.TIME") \
    ROW(1085, FALL_KILL,                  "FALL.KILL") \
    ROW(1086, FALL_RECOVER,               "FALL.RECOVER") \
    ROW(1087, FALL_RECOVERTIME,           "FALL.RECOVERTIME") \
    ROW(1088, FALL_XVELOCITY,             "FALL.XVELOCITY") \
    ROW(1089, FALL_YVELOCITY,             "FALL.YVELOCITY") \
    ROW(1090, FIRST,                      "FIRST") \
    ROW(1091, FLAG,                       "FLAG") \
    ROW(1092, FLAG2,                      "FLAG2") \
    ROW(1093, FLAG3,                      "FLAG3") \
    ROW(1094, FORCEAIR,                   "FORCEAIR") \
    ROW(1095, FORCESTAND,                 "FORCESTAND") \
    ROW(1096, FRAMEGAP,                   "FRAMEGAP") \
    ROW(1097, FREQ,                       "FREQ") \
    ROW(1098, FREQMUL,                    "FREQMUL") \
    ROW(1099, FV,                         "FV") \
    ROW(1100, FVALUE,                     "FVALUE") \
    ROW(1101, FVAR,                       "FVAR") \
    ROW(1102, GETPOWER,                   "GETPOWER") \
    ROW(1103, GIVEPOWER,                  "GIVEPOWER") \
    ROW(1104, GROUND_CORNERPUSH_VELOFF,   "GROUND.CORNERPUSH.VELOFF") \
    ROW(1105, GROUND_HITTIME,             "GROUND.HITTIME") \
    ROW(1106, GROUND_SLIDETIME,           "GROUND.SLIDETIME") \
    ROW(1107, GROUND_TYPE,                "GROUND.TYPE") \
    ROW(1108, GROUND_VELOCITY,            "GROUND.VELOCITY") \
    ROW(1109, GUARD_CORNERPUSH_VELOFF,    "GUARD.CORNERPUSH.VELOFF") \
    ROW(1110, GUARD_CTRLTIME,             "GUARD.CTRLTIME") \
    ROW(1111, GUARD_DIST,                 "GUARD.DIST") \
    ROW(1112, GUARD_HITTIME,              "GUARD.HITTIME") \
    ROW(1113, GUARD_KILL,                 "GUARD.KILL") \
    ROW(1114, GUARD_PAUSETIME,            "GUARD.PAUSETIME") \
    ROW(1115, GUARD_SLIDETIME,            "GUARD.SLIDETIME") \
    ROW(1116, GUARD_SPARKNO,              "GUARD.SPARKNO") \
    ROW(1117, GUARD_VELOCITY,             "GUARD.VELOCITY") \
    ROW(1118, GUARDFLAG,                  "GUARDFLAG") \
    ROW(1119, GUARDSOUND,                 "GUARDSOUND") \
    ROW(1120, HELPERTYPE,                 "HELPERTYPE") \
    ROW(1121, HITCOUNTPERSIST,            "HITCOUNTPERSIST") \
    ROW(1122, HITDEFPERSIST,              "HITDEFPERSIST") \
    ROW(1123, HITFLAG,                    "HITFLAG") \
    ROW(1124, HITONCE,                    "HITONCE") \
    ROW(1125, HITSOUND,                   "HITSOUND") \
    ROW(1126, ID,                         "ID") \
    ROW(1127, IGNOREHITPAUSE,             "IGNOREHITPAUSE") \
    ROW(1128, INVERTALL,                  "INVERTALL") \
    ROW(1129, JUGGLE,                     "JUGGLE") \
    ROW(1130, KEEPONE,                    "KEEPONE") \
    ROW(1131, KEYCTRL,                    "KEYCTRL") \
    ROW(1132, KILL,                       "KILL") \
    ROW(1133, LAST,                       "LAST") \
    ROW(1134, LENGTH,                     "LENGTH") \
    ROW(1135, LOOP,                       "LOOP") \
    ROW(1136, LOWPRIORITY,                "LOWPRIORITY") \
    ROW(1137, MAXDIST,                    "MAXDIST") \
    ROW(1138, MINDIST,                    "MINDIST") \
    ROW(1139, MOVECAMERA,                 "MOVECAMERA") \
    ROW(1140, MOVEHITPERSIST,             "MOVEHITPERSIST") \
    ROW(1141, MOVETIME,                   "MOVETIME") \
    ROW(1142, MOVETYPE,                   "MOVETYPE") \
    ROW(1143, MUL,                        "MUL") \
    ROW(1144, NAME,                       "NAME") \
    ROW(1145, NOCHAINID,                  "NOCHAINID") \
    ROW(1146, NUMHITS,                    "NUMHITS") \
    ROW(1147, OFFSET,                     "OFFSET") \
    ROW(1148, ONTOP,                      "ONTOP") \
    ROW(1149, OWNPAL,                     "OWNPAL") \
    ROW(1150, P1FACING,                   "P1FACING") \
    ROW(1151, P1GETP2FACING,              "P1GETP2FACING") \
    ROW(1152, P1SPRPRIORITY,              "P1SPRPRIORITY") \
    ROW(1153, P1STATENO,                  "P1STATENO") \
    ROW(1154, P2DEFMUL,                   "P2DEFMUL") \
    ROW(1155, P2FACING,                   "P2FACING") \
    ROW(1156, P2GETP1STATE,               "P2GETP1STATE") \
    ROW(1157, P2SPRPRIORITY,              "P2SPRPRIORITY") \
    ROW(1158, P2STATENO,                  "P2STATENO") \
    ROW(1159, PALADD,                     "PALADD") \
    ROW(1160, PALBRIGHT,                  "PALBRIGHT") \
    ROW(1161, PALCOLOR,                   "PALCOLOR") \
    ROW(1162, PALCONTRAST,                "PALCONTRAST") \
    ROW(1163, PALFX_ADD,                  "PALFX.ADD") \
    ROW(1164, PALFX_MUL,                  "PALFX.MUL") \
    ROW(1165, PALFX_TIME,                 "PALFX.TIME") \
    ROW(1166, PALINVERTALL,               "PALINVERTALL") \
    ROW(1167, PALMUL,                     "PALMUL") \
    ROW(1168, PALPOSTBRIGHT,              "PALPOSTBRIGHT") \
    ROW(1169, PAN,                        "PAN") \
    ROW(1170, PARAMS,                     "PARAMS") \
    ROW(1171, PAUSEBG,                    "PAUSEBG") \
    ROW(1172, PAUSEMOVETIME,              "PAUSEMOVETIME") \
    ROW(1173, PAUSETIME,                  "PAUSETIME") \
    ROW(1174, PERSISTENT,                 "PERSISTENT") \
    ROW(1175, PHASE,                      "PHASE") \
    ROW(1176, PHYSICS,                    "PHYSICS") \
    ROW(1177, PLAYER,                     "PLAYER") \
    ROW(1178, POS,                        "POS") \
    ROW(1179, POS2,                       "POS2") \
    ROW(1180, POSTYPE,                    "POSTYPE") \
    ROW(1181, POWERADD,                   "POWERADD") \
    ROW(1182, PRIORITY,                   "PRIORITY") \
    ROW(1183, PROJANIM,                   "PROJANIM") \
    ROW(1184, PROJCANCELANIM,             "PROJCANCELANIM") \
    ROW(1185, PROJEDGEBOUND,              "PROJEDGEBOUND") \
    ROW(1186, PROJHEIGHTBOUND,            "PROJHEIGHTBOUND") \
    ROW(1187, PROJHITANIM,                "PROJHITANIM") \
    ROW(1188, PROJHITS,                   "PROJHITS") \
    ROW(1189, PROJID,                     "PROJID") \
    ROW(1190, PROJMISSTIME,               "PROJMISSTIME") \
    ROW(1191, PROJPRIORITY,               "PROJPRIORITY") \
    ROW(1192, PROJREMANIM,                "PROJREMANIM") \
    ROW(1193, PROJREMOVE,                 "PROJREMOVE") \
    ROW(1194, PROJREMOVETIME,             "PROJREMOVETIME") \
    ROW(1195, PROJSCALE,                  "PROJSCALE") \
    ROW(1196, PROJSHADOW,                 "PROJSHADOW") \
    ROW(1197, PROJSPRPRIORITY,            "PROJSPRPRIORITY") \
    ROW(1198, PROJSTAGEBOUND,             "PROJSTAGEBOUND") \
    ROW(1199, RANDOM,                     "RANDOM") \
    ROW(1200, RANGE,                      "RANGE") \
    ROW(1201, REMOVEONGETHIT,             "REMOVEONGETHIT") \
    ROW(1202, REMOVETIME,                 "REMOVETIME") \
    ROW(1203, REMVELOCITY,                "REMVELOCITY") \
    ROW(1204, REVERSAL_ATTR,              "REVERSAL.ATTR") \
    ROW(1205, SCALE,                      "SCALE") \
    ROW(1206, SELF,                       "SELF") \
    ROW(1207, SHADOW,                     "SHADOW") \
    ROW(1208, SINADD,                     "SINADD") \
    ROW(1209, SIZE_AIR_BACK,              "SIZE.AIR.BACK") \
    ROW(1210, SIZE_AIR_FRONT,             "SIZE.AIR.FRONT") \
    ROW(1211, SIZE_GROUND_BACK,           "SIZE.GROUND.BACK") \
    ROW(1212, SIZE_GROUND_FRONT,          "SIZE.GROUND.FRONT") \
    ROW(1213, SIZE_HEAD_POS,              "SIZE.HEAD.POS") \
    ROW(1214, SIZE_HEIGHT,                "SIZE.HEIGHT") \
    ROW(1215, SIZE_MID_POS,               "SIZE.MID.POS") \
    ROW(1216, SIZE_PROJ_DOSCALE,          "SIZE.PROJ.DOSCALE") \
    ROW(1217, SIZE_SHADOWOFFSET,          "SIZE.SHADOWOFFSET") \
    ROW(1218, SIZE_XSCALE,                "SIZE.XSCALE") \
    ROW(1219, SIZE_YSCALE,                "SIZE.YSCALE") \
    ROW(1220, SLOT,                       "SLOT") \
    ROW(1221, SNAP,                       "SNAP") \
    ROW(1222, SOUND,                      "SOUND") \
    ROW(1223, SPACING,                    "SPACING") \
    ROW(1224, SPARKNO,                    "SPARKNO") \
    ROW(1225, SPARKXY,                    "SPARKXY") \
    ROW(1226, SPRPRIORITY,                "SPRPRIORITY") \
    ROW(1227, STATENO,                    "STATENO") \
    ROW(1228, STATETYPE,                  "STATETYPE") \
    ROW(1229, SUPERMOVE,                  "SUPERMOVE") \
    ROW(1230, SUPERMOVETIME,              "SUPERMOVETIME") \
    ROW(1231, SYSVAR,                     "SYSVAR") \
    ROW(1232, TEXT,                       "TEXT") \
    ROW(1233, TIME,                       "TIME") \
    ROW(1234, TIMEGAP,                    "TIMEGAP") \
    ROW(1235, TRANS,                      "TRANS") \
    ROW(1236, TYPE,                       "TYPE") \
    ROW(1237, UNDER,                      "UNDER") \
    ROW(1238, UNHITTABLE,                 "UNHITTABLE") \
    ROW(1239, V,                          "V") \
    ROW(1240, VALUE,                      "VALUE") \
    ROW(1241, VALUE2,                     "VALUE2") \
    ROW(1242, VAR,                        "VAR") \
    ROW(1243, VEL,                        "VEL") \
    ROW(1244, VELMUL,                     "VELMUL") \
    ROW(1245, VELOCITY,                   "VELOCITY") \
    ROW(1246, VELSET,                     "VELSET") \
    ROW(1247, VFACING,                    "VFACING") \
    ROW(1248, VOLUME,                     "VOLUME") \
    ROW(1249, WAVEFORM,                   "WAVEFORM") \
    ROW(1250, X,                          "X") \
    ROW(1251, XVEL,                       "XVEL") \
    ROW(1252, Y,                          "Y") \
    ROW(1253, YACCEL,                     "YACCEL") \
    ROW(1254, YVEL,                       "YVEL") \
    ROW(1255, Z,                          "Z") \
    ROW(1256, CLSNSCALE,                  "CLSNSCALE") \
    ROW(1257, PALFX_INVERTALL,            "PALFX.INVERTALL") \
    ROW(1258, PALFX_COLOR,                "PALFX.COLOR") \
    ROW(1259, PALFX_SINADD,               "PALFX.SINADD") \
    ROW(1260, PARTNERSTATENO,             "PARTNERSTATENO") \
    ROW(1261, FADETIME,                   "FADETIME") \
    ROW(1262, LAYER,                      "LAYER") \
    ROW(1263, PROJLAYER,                  "PROJLAYER") \
    ROW(1264, PROJONTOP,                  "PROJONTOP") \
    ROW(1265, PROJUNDER,                  "PROJUNDER") \
    ROW(1266, SPARKSCALE,                 "SPARKSCALE") \
    ROW(1267, SYSFVAR,                    "SYSFVAR")

// Shares keywords with StatedefParam under other numbers: scPARAM_CTRL is 1061, scSTATEDEF_CTRL is
// 769. The keyword alone therefore does not give the id; the kind of block it stands in decides
// which list applies.
enum ControllerParam : uint16_t {
// Some keywords contain dots, which an identifier cannot, hence the separate id column: ROW(1047,
// AIR_VELOCITY, "AIR.VELOCITY") becomes scPARAM_AIR_VELOCITY = 1047. The prefix also keeps bare
// names such as V, Y or ID from being declared.
#define QM_CONTROLLER_PARAM_ENUM(number, id, keyword) scPARAM_##id = number,
    // This macro's name is put in place of ROW throughout the list. If the list's parameter were
    // called X, the id in row 1250 would be replaced as well, and its constant would come out as
    // scPARAM_QM_CONTROLLER_PARAM_ENUM.
    QM_CONTROLLER_PARAM_LIST(QM_CONTROLLER_PARAM_ENUM)
#undef QM_CONTROLLER_PARAM_ENUM
};

// Row i belongs to id 1024 + i: 1056 is row 32, ATTR. The TYPE row has to stay although no block
// uses it, because without it UNDER (1237) and the rows after it would each move up by one. The
// keywords are not sorted to the end, as CLSNSCALE (1256) follows Z (1255), so a binary search by
// keyword would miss entries.
inline constexpr NumberedName kControllerParamTable[] = {
#define QM_CONTROLLER_PARAM_ROW(number, id, keyword) {number, keyword},
    QM_CONTROLLER_PARAM_LIST(QM_CONTROLLER_PARAM_ROW)
#undef QM_CONTROLLER_PARAM_ROW
};

// Serves both as the base for turning an id into a row index and as the lower bound of
// IsControllerParam. The words from 784 to 1023 belong to neither list.
inline constexpr int kFirstControllerParam = 1024;
// Counts the TYPE row too, so 244 is the size of the number range, while only 243 of these ids can
// head a block.
inline constexpr int kControllerParamCount =
    static_cast<int>(sizeof kControllerParamTable / sizeof kControllerParamTable[0]);
// 1267 - 1024 + 1 = 244. Losing the last row, SYSFVAR, would leave a list that is still
// consecutive, and IsControllerParam would then refuse 1267; this check stops the build instead.
static_assert(kControllerParamCount == 244, "244 controller parameters");
// A number typed twice in place of the next one still leaves 244 rows, so the count alone is not
// enough. Because the numbers have no gap, each id that IsControllerParam accepts has a row.
static_assert(RowsNumberedFrom(kControllerParamTable, kFirstControllerParam), "row i is id 1024 + i");

// Takes an int so that a word can be tested before it is treated as a ControllerParam; 66560 is
// not cut down to 1024 on the way in. Only the range is tested, so 1236 (TYPE) gives true although
// it is never a block's id. After a true result, word - kFirstControllerParam is a valid index
// into kControllerParamTable.
constexpr bool IsControllerParam(int word) {
    // The upper bound is exclusive: 1024 + 244 = 1268, so 1267 passes and 1268 does not. It grows
    // with the table, so a row added at the end is accepted without a change here.
    return word >= kFirstControllerParam && word < kFirstControllerParam + kControllerParamCount;
}
