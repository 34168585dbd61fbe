// ScriptParams.h -- the id words of statedef and controller blocks.
//
// A statedef block's id is a statedef parameter (768..783). A controller block's id is
// its line type: 4 TRIGGERALL, 4 + n TRIGGERn (n = 1..30), or a controller parameter
// (1024..1267). A TYPE line names the controller and is never a block, so 1236 is never
// written.
#pragma once

#include "converter/NumberingTable.h"

#include <cstdint>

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

enum StatedefParam : uint16_t {
#define QM_STATEDEF_PARAM_ENUM(number, id, keyword) scSTATEDEF_##id = number,
    QM_STATEDEF_PARAM_LIST(QM_STATEDEF_PARAM_ENUM)
#undef QM_STATEDEF_PARAM_ENUM
};

inline constexpr NumberedName kStatedefParamTable[] = {
#define QM_STATEDEF_PARAM_ROW(number, id, keyword) {number, keyword},
    QM_STATEDEF_PARAM_LIST(QM_STATEDEF_PARAM_ROW)
#undef QM_STATEDEF_PARAM_ROW
};

inline constexpr int kFirstStatedefParam = 768;
inline constexpr int kStatedefParamCount =
    static_cast<int>(sizeof kStatedefParamTable / sizeof kStatedefParamTable[0]);
static_assert(kStatedefParamCount == 16, "16 statedef parameters");
static_assert(RowsNumberedFrom(kStatedefParamTable, kFirstStatedefParam), "row i is id 768 + i");

// Line types of trigger blocks.
inline constexpr int kLineTypeTriggerAll = 4;
inline constexpr int kMaxTriggerNumber = 30;
constexpr int TriggerLineType(int n) { return kLineTypeTriggerAll + n; }  // n = 1..30
constexpr bool IsTriggerLineType(int lineType) {
    return lineType >= kLineTypeTriggerAll && lineType <= TriggerLineType(kMaxTriggerNumber);
}

#define QM_CONTROLLER_PARAM_LIST(X) \
    X(1024, ABSOLUTE,                   "ABSOLUTE") \
    X(1025, ABSPAN,                     "ABSPAN") \
    X(1026, ACCEL,                      "ACCEL") \
    X(1027, ADD,                        "ADD") \
    X(1028, AFFECTTEAM,                 "AFFECTTEAM") \
    X(1029, AFTERIMAGE_FRAMEGAP,        "AFTERIMAGE.FRAMEGAP") \
    X(1030, AFTERIMAGE_LENGTH,          "AFTERIMAGE.LENGTH") \
    X(1031, AFTERIMAGE_PALADD,          "AFTERIMAGE.PALADD") \
    X(1032, AFTERIMAGE_PALBRIGHT,       "AFTERIMAGE.PALBRIGHT") \
    X(1033, AFTERIMAGE_PALCOLOR,        "AFTERIMAGE.PALCOLOR") \
    X(1034, AFTERIMAGE_PALCONTRAST,     "AFTERIMAGE.PALCONTRAST") \
    X(1035, AFTERIMAGE_PALINVERTALL,    "AFTERIMAGE.PALINVERTALL") \
    X(1036, AFTERIMAGE_PALMUL,          "AFTERIMAGE.PALMUL") \
    X(1037, AFTERIMAGE_PALPOSTBRIGHT,   "AFTERIMAGE.PALPOSTBRIGHT") \
    X(1038, AFTERIMAGE_TIME,            "AFTERIMAGE.TIME") \
    X(1039, AFTERIMAGE_TIMEGAP,         "AFTERIMAGE.TIMEGAP") \
    X(1040, AFTERIMAGE_TRANS,           "AFTERIMAGE.TRANS") \
    X(1041, AIR_ANIMTYPE,               "AIR.ANIMTYPE") \
    X(1042, AIR_CORNERPUSH_VELOFF,      "AIR.CORNERPUSH.VELOFF") \
    X(1043, AIR_FALL,                   "AIR.FALL") \
    X(1044, AIR_HITTIME,                "AIR.HITTIME") \
    X(1045, AIR_JUGGLE,                 "AIR.JUGGLE") \
    X(1046, AIR_TYPE,                   "AIR.TYPE") \
    X(1047, AIR_VELOCITY,               "AIR.VELOCITY") \
    X(1048, AIRGUARD_CORNERPUSH_VELOFF, "AIRGUARD.CORNERPUSH.VELOFF") \
    X(1049, AIRGUARD_CTRLTIME,          "AIRGUARD.CTRLTIME") \
    X(1050, AIRGUARD_VELOCITY,          "AIRGUARD.VELOCITY") \
    X(1051, ALPHA,                      "ALPHA") \
    X(1052, AMPL,                       "AMPL") \
    X(1053, ANIM,                       "ANIM") \
    X(1054, ANIMTYPE,                   "ANIMTYPE") \
    X(1055, ATTACK_WIDTH,               "ATTACK.WIDTH") \
    X(1056, ATTR,                       "ATTR") \
    X(1057, BINDTIME,                   "BINDTIME") \
    X(1058, CHAINID,                    "CHAINID") \
    X(1059, CHANNEL,                    "CHANNEL") \
    X(1060, COLOR,                      "COLOR") \
    X(1061, CTRL,                       "CTRL") \
    X(1062, DAMAGE,                     "DAMAGE") \
    X(1063, DARKEN,                     "DARKEN") \
    X(1064, DOWN_BOUNCE,                "DOWN.BOUNCE") \
    X(1065, DOWN_CORNERPUSH_VELOFF,     "DOWN.CORNERPUSH.VELOFF") \
    X(1066, DOWN_HITTIME,               "DOWN.HITTIME") \
    X(1067, DOWN_VELOCITY,              "DOWN.VELOCITY") \
    X(1068, EDGE,                       "EDGE") \
    X(1069, ELEM,                       "ELEM") \
    X(1070, ENDCMDBUFTIME,              "ENDCMDBUFTIME") \
    X(1071, ENVSHAKE_AMPL,              "ENVSHAKE.AMPL") \
    X(1072, ENVSHAKE_FREQ,              "ENVSHAKE.FREQ") \
    X(1073, ENVSHAKE_PHASE,             "ENVSHAKE.PHASE") \
    X(1074, ENVSHAKE_TIME,              "ENVSHAKE.TIME") \
    X(1075, EXCLUDEID,                  "EXCLUDEID") \
    X(1076, FACEP2,                     "FACEP2") \
    X(1077, FACING,                     "FACING") \
    X(1078, FALL,                       "FALL") \
    X(1079, FALL_ANIMTYPE,              "FALL.ANIMTYPE") \
    X(1080, FALL_DAMAGE,                "FALL.DAMAGE") \
    X(1081, FALL_ENVSHAKE_AMPL,         "FALL.ENVSHAKE.AMPL") \
    X(1082, FALL_ENVSHAKE_FREQ,         "FALL.ENVSHAKE.FREQ") \
    X(1083, FALL_ENVSHAKE_PHASE,        "FALL.ENVSHAKE.PHASE") \
    X(1084, FALL_ENVSHAKE_TIME,         "FALL.ENVSHAKE.TIME") \
    X(1085, FALL_KILL,                  "FALL.KILL") \
    X(1086, FALL_RECOVER,               "FALL.RECOVER") \
    X(1087, FALL_RECOVERTIME,           "FALL.RECOVERTIME") \
    X(1088, FALL_XVELOCITY,             "FALL.XVELOCITY") \
    X(1089, FALL_YVELOCITY,             "FALL.YVELOCITY") \
    X(1090, FIRST,                      "FIRST") \
    X(1091, FLAG,                       "FLAG") \
    X(1092, FLAG2,                      "FLAG2") \
    X(1093, FLAG3,                      "FLAG3") \
    X(1094, FORCEAIR,                   "FORCEAIR") \
    X(1095, FORCESTAND,                 "FORCESTAND") \
    X(1096, FRAMEGAP,                   "FRAMEGAP") \
    X(1097, FREQ,                       "FREQ") \
    X(1098, FREQMUL,                    "FREQMUL") \
    X(1099, FV,                         "FV") \
    X(1100, FVALUE,                     "FVALUE") \
    X(1101, FVAR,                       "FVAR") \
    X(1102, GETPOWER,                   "GETPOWER") \
    X(1103, GIVEPOWER,                  "GIVEPOWER") \
    X(1104, GROUND_CORNERPUSH_VELOFF,   "GROUND.CORNERPUSH.VELOFF") \
    X(1105, GROUND_HITTIME,             "GROUND.HITTIME") \
    X(1106, GROUND_SLIDETIME,           "GROUND.SLIDETIME") \
    X(1107, GROUND_TYPE,                "GROUND.TYPE") \
    X(1108, GROUND_VELOCITY,            "GROUND.VELOCITY") \
    X(1109, GUARD_CORNERPUSH_VELOFF,    "GUARD.CORNERPUSH.VELOFF") \
    X(1110, GUARD_CTRLTIME,             "GUARD.CTRLTIME") \
    X(1111, GUARD_DIST,                 "GUARD.DIST") \
    X(1112, GUARD_HITTIME,              "GUARD.HITTIME") \
    X(1113, GUARD_KILL,                 "GUARD.KILL") \
    X(1114, GUARD_PAUSETIME,            "GUARD.PAUSETIME") \
    X(1115, GUARD_SLIDETIME,            "GUARD.SLIDETIME") \
    X(1116, GUARD_SPARKNO,              "GUARD.SPARKNO") \
    X(1117, GUARD_VELOCITY,             "GUARD.VELOCITY") \
    X(1118, GUARDFLAG,                  "GUARDFLAG") \
    X(1119, GUARDSOUND,                 "GUARDSOUND") \
    X(1120, HELPERTYPE,                 "HELPERTYPE") \
    X(1121, HITCOUNTPERSIST,            "HITCOUNTPERSIST") \
    X(1122, HITDEFPERSIST,              "HITDEFPERSIST") \
    X(1123, HITFLAG,                    "HITFLAG") \
    X(1124, HITONCE,                    "HITONCE") \
    X(1125, HITSOUND,                   "HITSOUND") \
    X(1126, ID,                         "ID") \
    X(1127, IGNOREHITPAUSE,             "IGNOREHITPAUSE") \
    X(1128, INVERTALL,                  "INVERTALL") \
    X(1129, JUGGLE,                     "JUGGLE") \
    X(1130, KEEPONE,                    "KEEPONE") \
    X(1131, KEYCTRL,                    "KEYCTRL") \
    X(1132, KILL,                       "KILL") \
    X(1133, LAST,                       "LAST") \
    X(1134, LENGTH,                     "LENGTH") \
    X(1135, LOOP,                       "LOOP") \
    X(1136, LOWPRIORITY,                "LOWPRIORITY") \
    X(1137, MAXDIST,                    "MAXDIST") \
    X(1138, MINDIST,                    "MINDIST") \
    X(1139, MOVECAMERA,                 "MOVECAMERA") \
    X(1140, MOVEHITPERSIST,             "MOVEHITPERSIST") \
    X(1141, MOVETIME,                   "MOVETIME") \
    X(1142, MOVETYPE,                   "MOVETYPE") \
    X(1143, MUL,                        "MUL") \
    X(1144, NAME,                       "NAME") \
    X(1145, NOCHAINID,                  "NOCHAINID") \
    X(1146, NUMHITS,                    "NUMHITS") \
    X(1147, OFFSET,                     "OFFSET") \
    X(1148, ONTOP,                      "ONTOP") \
    X(1149, OWNPAL,                     "OWNPAL") \
    X(1150, P1FACING,                   "P1FACING") \
    X(1151, P1GETP2FACING,              "P1GETP2FACING") \
    X(1152, P1SPRPRIORITY,              "P1SPRPRIORITY") \
    X(1153, P1STATENO,                  "P1STATENO") \
    X(1154, P2DEFMUL,                   "P2DEFMUL") \
    X(1155, P2FACING,                   "P2FACING") \
    X(1156, P2GETP1STATE,               "P2GETP1STATE") \
    X(1157, P2SPRPRIORITY,              "P2SPRPRIORITY") \
    X(1158, P2STATENO,                  "P2STATENO") \
    X(1159, PALADD,                     "PALADD") \
    X(1160, PALBRIGHT,                  "PALBRIGHT") \
    X(1161, PALCOLOR,                   "PALCOLOR") \
    X(1162, PALCONTRAST,                "PALCONTRAST") \
    X(1163, PALFX_ADD,                  "PALFX.ADD") \
    X(1164, PALFX_MUL,                  "PALFX.MUL") \
    X(1165, PALFX_TIME,                 "PALFX.TIME") \
    X(1166, PALINVERTALL,               "PALINVERTALL") \
    X(1167, PALMUL,                     "PALMUL") \
    X(1168, PALPOSTBRIGHT,              "PALPOSTBRIGHT") \
    X(1169, PAN,                        "PAN") \
    X(1170, PARAMS,                     "PARAMS") \
    X(1171, PAUSEBG,                    "PAUSEBG") \
    X(1172, PAUSEMOVETIME,              "PAUSEMOVETIME") \
    X(1173, PAUSETIME,                  "PAUSETIME") \
    X(1174, PERSISTENT,                 "PERSISTENT") \
    X(1175, PHASE,                      "PHASE") \
    X(1176, PHYSICS,                    "PHYSICS") \
    X(1177, PLAYER,                     "PLAYER") \
    X(1178, POS,                        "POS") \
    X(1179, POS2,                       "POS2") \
    X(1180, POSTYPE,                    "POSTYPE") \
    X(1181, POWERADD,                   "POWERADD") \
    X(1182, PRIORITY,                   "PRIORITY") \
    X(1183, PROJANIM,                   "PROJANIM") \
    X(1184, PROJCANCELANIM,             "PROJCANCELANIM") \
    X(1185, PROJEDGEBOUND,              "PROJEDGEBOUND") \
    X(1186, PROJHEIGHTBOUND,            "PROJHEIGHTBOUND") \
    X(1187, PROJHITANIM,                "PROJHITANIM") \
    X(1188, PROJHITS,                   "PROJHITS") \
    X(1189, PROJID,                     "PROJID") \
    X(1190, PROJMISSTIME,               "PROJMISSTIME") \
    X(1191, PROJPRIORITY,               "PROJPRIORITY") \
    X(1192, PROJREMANIM,                "PROJREMANIM") \
    X(1193, PROJREMOVE,                 "PROJREMOVE") \
    X(1194, PROJREMOVETIME,             "PROJREMOVETIME") \
    X(1195, PROJSCALE,                  "PROJSCALE") \
    X(1196, PROJSHADOW,                 "PROJSHADOW") \
    X(1197, PROJSPRPRIORITY,            "PROJSPRPRIORITY") \
    X(1198, PROJSTAGEBOUND,             "PROJSTAGEBOUND") \
    X(1199, RANDOM,                     "RANDOM") \
    X(1200, RANGE,                      "RANGE") \
    X(1201, REMOVEONGETHIT,             "REMOVEONGETHIT") \
    X(1202, REMOVETIME,                 "REMOVETIME") \
    X(1203, REMVELOCITY,                "REMVELOCITY") \
    X(1204, REVERSAL_ATTR,              "REVERSAL.ATTR") \
    X(1205, SCALE,                      "SCALE") \
    X(1206, SELF,                       "SELF") \
    X(1207, SHADOW,                     "SHADOW") \
    X(1208, SINADD,                     "SINADD") \
    X(1209, SIZE_AIR_BACK,              "SIZE.AIR.BACK") \
    X(1210, SIZE_AIR_FRONT,             "SIZE.AIR.FRONT") \
    X(1211, SIZE_GROUND_BACK,           "SIZE.GROUND.BACK") \
    X(1212, SIZE_GROUND_FRONT,          "SIZE.GROUND.FRONT") \
    X(1213, SIZE_HEAD_POS,              "SIZE.HEAD.POS") \
    X(1214, SIZE_HEIGHT,                "SIZE.HEIGHT") \
    X(1215, SIZE_MID_POS,               "SIZE.MID.POS") \
    X(1216, SIZE_PROJ_DOSCALE,          "SIZE.PROJ.DOSCALE") \
    X(1217, SIZE_SHADOWOFFSET,          "SIZE.SHADOWOFFSET") \
    X(1218, SIZE_XSCALE,                "SIZE.XSCALE") \
    X(1219, SIZE_YSCALE,                "SIZE.YSCALE") \
    X(1220, SLOT,                       "SLOT") \
    X(1221, SNAP,                       "SNAP") \
    X(1222, SOUND,                      "SOUND") \
    X(1223, SPACING,                    "SPACING") \
    X(1224, SPARKNO,                    "SPARKNO") \
    X(1225, SPARKXY,                    "SPARKXY") \
    X(1226, SPRPRIORITY,                "SPRPRIORITY") \
    X(1227, STATENO,                    "STATENO") \
    X(1228, STATETYPE,                  "STATETYPE") \
    X(1229, SUPERMOVE,                  "SUPERMOVE") \
    X(1230, SUPERMOVETIME,              "SUPERMOVETIME") \
    X(1231, SYSVAR,                     "SYSVAR") \
    X(1232, TEXT,                       "TEXT") \
    X(1233, TIME,                       "TIME") \
    X(1234, TIMEGAP,                    "TIMEGAP") \
    X(1235, TRANS,                      "TRANS") \
    X(1236, TYPE,                       "TYPE") \
    X(1237, UNDER,                      "UNDER") \
    X(1238, UNHITTABLE,                 "UNHITTABLE") \
    X(1239, V,                          "V") \
    X(1240, VALUE,                      "VALUE") \
    X(1241, VALUE2,                     "VALUE2") \
    X(1242, VAR,                        "VAR") \
    X(1243, VEL,                        "VEL") \
    X(1244, VELMUL,                     "VELMUL") \
    X(1245, VELOCITY,                   "VELOCITY") \
    X(1246, VELSET,                     "VELSET") \
    X(1247, VFACING,                    "VFACING") \
    X(1248, VOLUME,                     "VOLUME") \
    X(1249, WAVEFORM,                   "WAVEFORM") \
    X(1250, X,                          "X") \
    X(1251, XVEL,                       "XVEL") \
    X(1252, Y,                          "Y") \
    X(1253, YACCEL,                     "YACCEL") \
    X(1254, YVEL,                       "YVEL") \
    X(1255, Z,                          "Z") \
    X(1256, CLSNSCALE,                  "CLSNSCALE") \
    X(1257, PALFX_INVERTALL,            "PALFX.INVERTALL") \
    X(1258, PALFX_COLOR,                "PALFX.COLOR") \
    X(1259, PALFX_SINADD,               "PALFX.SINADD") \
    X(1260, PARTNERSTATENO,             "PARTNERSTATENO") \
    X(1261, FADETIME,                   "FADETIME") \
    X(1262, LAYER,                      "LAYER") \
    X(1263, PROJLAYER,                  "PROJLAYER") \
    X(1264, PROJONTOP,                  "PROJONTOP") \
    X(1265, PROJUNDER,                  "PROJUNDER") \
    X(1266, SPARKSCALE,                 "SPARKSCALE") \
    X(1267, SYSFVAR,                    "SYSFVAR")

enum ControllerParam : uint16_t {
#define QM_CONTROLLER_PARAM_ENUM(number, id, keyword) scPARAM_##id = number,
    QM_CONTROLLER_PARAM_LIST(QM_CONTROLLER_PARAM_ENUM)
#undef QM_CONTROLLER_PARAM_ENUM
};

inline constexpr NumberedName kControllerParamTable[] = {
#define QM_CONTROLLER_PARAM_ROW(number, id, keyword) {number, keyword},
    QM_CONTROLLER_PARAM_LIST(QM_CONTROLLER_PARAM_ROW)
#undef QM_CONTROLLER_PARAM_ROW
};

inline constexpr int kFirstControllerParam = 1024;
inline constexpr int kControllerParamCount =
    static_cast<int>(sizeof kControllerParamTable / sizeof kControllerParamTable[0]);
static_assert(kControllerParamCount == 244, "244 controller parameters");
static_assert(RowsNumberedFrom(kControllerParamTable, kFirstControllerParam), "row i is id 1024 + i");

constexpr bool IsControllerParam(int word) {
    return word >= kFirstControllerParam && word < kFirstControllerParam + kControllerParamCount;
}
