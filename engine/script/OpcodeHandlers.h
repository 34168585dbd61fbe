// OpcodeHandlers.h -- the opcode handlers of the operator, literal, redirection, math
// and trigger groups. Each takes the running context and returns 0 only on failure (see
// OpcodeHandlerTable.h for the conventions).
#pragma once

// A declaration is enough because the handlers take the context by reference; only code that looks
// inside it needs the full type.
class ScriptContext;

// Operators (no inline operands; only the assignments resolve a redirection).
int OpAdd(ScriptContext& c);
int OpSub(ScriptContext& c);
int OpMul(ScriptContext& c);
int OpDiv(ScriptContext& c);
int OpMod(ScriptContext& c);
int OpPow(ScriptContext& c);
int OpLNot(ScriptContext& c);
int OpANot(ScriptContext& c);
int OpMinus(ScriptContext& c);
int OpEq(ScriptContext& c);
int OpNotEq(ScriptContext& c);
int OpLt(ScriptContext& c);
int OpGt(ScriptContext& c);
int OpLtEq(ScriptContext& c);
int OpGtEq(ScriptContext& c);
int OpLAnd(ScriptContext& c);
int OpLOr(ScriptContext& c);
int OpLXor(ScriptContext& c);
int OpAAnd(ScriptContext& c);
int OpAOr(ScriptContext& c);
int OpAXor(ScriptContext& c);
int OpEqOO(ScriptContext& c);
int OpEqOC(ScriptContext& c);
int OpEqCO(ScriptContext& c);
int OpEqCC(ScriptContext& c);
int OpNotEqOO(ScriptContext& c);
int OpNotEqOC(ScriptContext& c);
int OpNotEqCO(ScriptContext& c);
int OpNotEqCC(ScriptContext& c);
int OpVarAssign(ScriptContext& c);
int OpFVarAssign(ScriptContext& c);

// Literals and redirections.
int OpPushInt16(ScriptContext& c);
int OpPushInt32(ScriptContext& c);
int OpPushFloat(ScriptContext& c);
int OpPushOmitted(ScriptContext& c);
int OpPushIntZero(ScriptContext& c);
int OpPushIntOne(ScriptContext& c);
int OpPushString(ScriptContext& c);
int OpRedirParent(ScriptContext& c);
int OpRedirRoot(ScriptContext& c);
int OpRedirPartner(ScriptContext& c);
int OpRedirHelper(ScriptContext& c);
int OpRedirTarget(ScriptContext& c);
int OpRedirEnemy(ScriptContext& c);
int OpRedirEnemyNear(ScriptContext& c);
int OpRedirHelperId(ScriptContext& c);
int OpRedirTargetId(ScriptContext& c);
int OpRedirEnemyId(ScriptContext& c);
int OpRedirEnemyNearId(ScriptContext& c);
int OpRedirPlayerId(ScriptContext& c);
int OpRedirPlayer(ScriptContext& c);

// Math and conversion functions (all but the shifts drop a pending redirection).
int OpAbs(ScriptContext& c);
int OpAcos(ScriptContext& c);
int OpAsin(ScriptContext& c);
int OpAtan(ScriptContext& c);
int OpCeil(ScriptContext& c);
int OpCos(ScriptContext& c);
int OpExp(ScriptContext& c);
int OpFloor(ScriptContext& c);
// Takes the condition, the value for true and the value for false. Both values are already on the
// stack, so whatever computing them did, such as a random draw, has happened whichever is picked.
int OpIfElse(ScriptContext& c);
// The base is the first argument and the number the second.
int OpLog(ScriptContext& c);
int OpLn(ScriptContext& c);
int OpRandom(ScriptContext& c);
int OpSin(ScriptContext& c);
int OpTan(ScriptContext& c);
// The shifts give none unless both operands are ints; floats are not converted.
int OpShiftL(ScriptContext& c);
int OpShiftR(ScriptContext& c);
// Takes y first, then x.
int OpAtan2(ScriptContext& c);
int OpAtoF(ScriptContext& c);
int OpAtoI(ScriptContext& c);
int OpFtoA(ScriptContext& c);
int OpItoA(ScriptContext& c);
int OpCosh(ScriptContext& c);
int OpFMod(ScriptContext& c);
int OpSinh(ScriptContext& c);
int OpSqrt(ScriptContext& c);
int OpTanh(ScriptContext& c);
int OpClamp(ScriptContext& c);
// MAX, MIN and OpRandomPick take a variable number of arguments, counted by one inline word. A
// count of 0 pushes none.
int OpMax(ScriptContext& c);
int OpMin(ScriptContext& c);
int OpLerp(ScriptContext& c);
int OpRandomPick(ScriptContext& c);

// Triggers of a character's state and variables (a missing subject gives none, but
// VAR 0 and FVAR 0.0).
int OpAlive(ScriptContext& c);
int OpCommand(ScriptContext& c);
int OpCommandNotEq(ScriptContext& c);
int OpConst(ScriptContext& c);
int OpCtrl(ScriptContext& c);
int OpFacing(ScriptContext& c);
int OpFVar(ScriptContext& c);
int OpId(ScriptContext& c);
int OpIsHelper(ScriptContext& c);
int OpIsHelper1Op(ScriptContext& c);
int OpLife(ScriptContext& c);
int OpLifeMax(ScriptContext& c);
int OpMoveType(ScriptContext& c);
int OpMoveTypeNotEq(ScriptContext& c);
int OpNumExplod(ScriptContext& c);
int OpNumExplod1Op(ScriptContext& c);
int OpNumHelper(ScriptContext& c);
int OpNumHelper1Op(ScriptContext& c);
int OpPalNo(ScriptContext& c);
int OpPower(ScriptContext& c);
int OpPowerMax(ScriptContext& c);
int OpPrevStateNo(ScriptContext& c);
int OpStateNo(ScriptContext& c);
int OpStateType(ScriptContext& c);
int OpStateTypeNotEq(ScriptContext& c);
int OpSysFVar(ScriptContext& c);
int OpSysVar(ScriptContext& c);
int OpTime(ScriptContext& c);
int OpTimeMod(ScriptContext& c);
int OpVar(ScriptContext& c);
int OpVelX(ScriptContext& c);
int OpVelY(ScriptContext& c);
int OpPhysics(ScriptContext& c);
int OpPhysicsNotEq(ScriptContext& c);
int OpAssertSpecial(ScriptContext& c);
int OpIsAI(ScriptContext& c);
int OpPlayingSnd(ScriptContext& c);

// Triggers of animations and sprites (SPRITENO and GROUPNO give -1 without a subject).
int OpAnim(ScriptContext& c);
int OpAnimElem(ScriptContext& c);
int OpAnimElem2Op(ScriptContext& c);
int OpAnimElem1Op(ScriptContext& c);
int OpAnimElemNo(ScriptContext& c);
int OpAnimElemTime(ScriptContext& c);
int OpAnimExist(ScriptContext& c);
int OpSelfAnimExist(ScriptContext& c);
int OpAnimTime(ScriptContext& c);
int OpSpriteNo(ScriptContext& c);
int OpGroupNo(ScriptContext& c);

// Triggers of the match, its rounds, teams and names (the match ones drop a redirection
// and give none outside a match).
int OpAuthorName(ScriptContext& c);
// Not the plain opposite of OpAuthorName: a missing subject gives none in both forms, never 1. The
// other name pairs share this rule.
int OpAuthorNameNotEq(ScriptContext& c);
int OpName(ScriptContext& c);
int OpNameNotEq(ScriptContext& c);
// The same as OpName: it compares the name of the subject, whichever character a redirection has
// selected.
int OpP1Name(ScriptContext& c);
int OpP1NameNotEq(ScriptContext& c);
// Compares the name of GetEnemy's character without regard to life, so it can mean another
// character than OpP2Life reads.
int OpP2Name(ScriptContext& c);
int OpP2NameNotEq(ScriptContext& c);
// Without a partner both this and its negated form give 0, so neither reads as true. P4 does the
// same for the enemy's partner, while P2 gives none.
int OpP3Name(ScriptContext& c);
int OpP3NameNotEq(ScriptContext& c);
int OpP4Name(ScriptContext& c);
int OpP4NameNotEq(ScriptContext& c);
// Resolves a redirection and needs a subject although it reads only the stage. A stage that is
// absent compares as an empty name.
int OpStageAuthorName(ScriptContext& c);
int OpStageAuthorNameNotEq(ScriptContext& c);
int OpStageName(ScriptContext& c);
int OpStageNameNotEq(ScriptContext& c);
int OpMotifAuthorName(ScriptContext& c);
int OpMotifAuthorNameNotEq(ScriptContext& c);
int OpMotifName(ScriptContext& c);
int OpMotifNameNotEq(ScriptContext& c);
// Reads 0 until the round phase reaches 3.
int OpDrawGame(ScriptContext& c);
int OpGameTime(ScriptContext& c);
int OpLose(ScriptContext& c);
// Asks whether the subject's own life is 0 or below, while OpWinKO asks the scene whether the
// round ended in a KO.
int OpLoseKO(ScriptContext& c);
int OpLoseTime(ScriptContext& c);
int OpWin(ScriptContext& c);
int OpWinKO(ScriptContext& c);
int OpWinTime(ScriptContext& c);
// Compares the winner's life at the moment of reading: 1000 of 1000 gives 1, 999 gives 0.
int OpWinPerfect(ScriptContext& c);
int OpMatchNo(ScriptContext& c);
int OpMatchOver(ScriptContext& c);
int OpRoundNo(ScriptContext& c);
// Read from the subject, so it honours a redirection, unlike OpRoundNo, which drops one.
int OpRoundsExisted(ScriptContext& c);
int OpRoundState(ScriptContext& c);
int OpRoundMax(ScriptContext& c);
int OpFinalRound(ScriptContext& c);
// Can write as well as read: outside a network match, a measured rate that truncates to 0 or less,
// such as 0.6, is replaced by 1.0 in the stored rate.
int OpTicksPerSecond(ScriptContext& c);
// Its answer is the return value of UpdateMusic, so evaluating it during a match runs that call.
int OpPlayingMusic(ScriptContext& c);
// Pops the fallback, then the index, and reads the section and key as inline words. The fallback's
// type decides whether an int or a float is read; without a stage the fallback itself is the
// result, and a fallback that is no number gives none.
int OpGetStageVar(ScriptContext& c);
// Side 1 is home in the versus, team co-op, training, watch and network games and away in the
// arcade and survival ones; other game types give none.
int OpIsHomeTeam(ScriptContext& c);
// Compares the popped mode with that of the side the subject's root is on, so a helper answers for
// its root.
int OpTeamMode(ScriptContext& c);
int OpTeamModeNotEq(ScriptContext& c);
// Reports the root's side, whereas OpIsHomeTeam uses the subject's own.
int OpTeamSide(ScriptContext& c);
int OpNumEnemy(ScriptContext& c);
int OpNumPartner(ScriptContext& c);
// A none id gives none rather than 0.
int OpPlayerIdExist(ScriptContext& c);
// Reads the enemy while it has life left, else the opponent FindP2 picks, else the enemy even at 0
// life. OpP2StateNo and the P2 letter triggers choose the same way.
int OpP2Life(ScriptContext& c);
int OpP2MoveType(ScriptContext& c);
// Without an opponent this gives none, just like the form it negates.
int OpP2MoveTypeNotEq(ScriptContext& c);
int OpP2StateNo(ScriptContext& c);
int OpP2StateType(ScriptContext& c);
int OpP2StateTypeNotEq(ScriptContext& c);

// Triggers of distances, positions and the screen (the camera and resolution ones drop
// a redirection; OpPosZ also serves VEL Z).
int OpBackEdgeBodyDist(ScriptContext& c);
int OpFrontEdgeBodyDist(ScriptContext& c);
int OpFrontEdgeDist(ScriptContext& c);
int OpP2BodyDistX(ScriptContext& c);
int OpP2DistY(ScriptContext& c);
int OpP2DistZ(ScriptContext& c);
int OpP2DistX(ScriptContext& c);
int OpParentDistX(ScriptContext& c);
int OpParentDistY(ScriptContext& c);
int OpParentDistZ(ScriptContext& c);
int OpRootDistX(ScriptContext& c);
int OpRootDistY(ScriptContext& c);
int OpRootDistZ(ScriptContext& c);
int OpPosX(ScriptContext& c);
int OpPosY(ScriptContext& c);
int OpPosZ(ScriptContext& c);
int OpScreenPosX(ScriptContext& c);
int OpScreenPosY(ScriptContext& c);
int OpCameraX(ScriptContext& c);
int OpCameraY(ScriptContext& c);
int OpCameraZ(ScriptContext& c);
int OpResolutionSizeX(ScriptContext& c);
int OpResolutionSizeY(ScriptContext& c);
int OpResolutionSizeZ(ScriptContext& c);
