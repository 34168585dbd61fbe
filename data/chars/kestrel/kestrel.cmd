; kestrel.cmd -- Kestrel's commands, and state -1, which starts his moves: from the
; commands when a player fights with him, from the distance to the opponent, the
; opponent's state and chance when the computer does.
;
; Buttons: x jab, y cross, a snap kick, b round kick; crouching, the same buttons give
; the low jab (x, y) and the low poke (a) or the sweep (b); in the air, x or y the air
; jab, a or b the air kick.

[Defaults]
command.time = 15
command.buffer.time = 1

[Command]
name = "iron fury"
command = ~D, DF, F, D, DF, F, y
time = 30

[Command]
name = "hawk call"
command = ~D, DB, B, x

[Command]
name = "shoulder charge"
command = ~B, DB, D, DF, F, y

[Command]
name = "grab"
command = /F, y
time = 1

[Command]
name = "x"
command = x
time = 1

[Command]
name = "y"
command = y
time = 1

[Command]
name = "a"
command = a
time = 1

[Command]
name = "b"
command = b
time = 1

[Command]
name = "holdfwd"
command = /$F
time = 1

[Command]
name = "holdback"
command = /$B
time = 1

[Command]
name = "holdup"
command = /$U
time = 1

[Command]
name = "holddown"
command = /$D
time = 1

[Statedef -1]

;=== The computer's plan ===============================================================
; var(20) the plan: 0 wait, 1 close in, 2 back off, 3 block, 4 jump in; var(21) the
; ticks left of it. A new plan is drawn when one runs out, or at once to block when the
; opponent attacks nearby.
[State -1, plan runs down]
type = VarAdd
trigger1 = IsAI && var(21) > 0
var(21) = -1

[State -1, block a blow]
type = VarSet
triggerall = IsAI && var(20) != 3
trigger1 = P2MoveType = A && P2BodyDist X < 90 && Random < 650
var(20) = 3

[State -1, block a while]
type = VarSet
triggerall = IsAI && var(20) = 3 && var(21) <= 0
trigger1 = P2MoveType = A
var(21) = 12

[State -1, new plan]
type = VarSet
trigger1 = IsAI && var(21) <= 0
var(20) = IfElse(P2BodyDist X > 110, IfElse(Random < 750, 1, 4), IfElse(P2BodyDist X < 20, IfElse(Random < 500, 2, 0), IfElse(Random < 450, 1, IfElse(Random < 300, 4, 0))))

[State -1, plan length]
type = VarSet
trigger1 = IsAI && var(21) <= 0
var(21) = 10 + Random % 25

[State -1, press forward]
type = SetCommand
trigger1 = IsAI && (var(20) = 1 || var(20) = 4)
value = "holdfwd"

[State -1, press back]
type = SetCommand
trigger1 = IsAI && (var(20) = 2 || var(20) = 3)
value = "holdback"

[State -1, press down]
type = SetCommand
trigger1 = IsAI && var(20) = 3 && P2StateType = C
value = "holddown"

[State -1, press up]
type = SetCommand
trigger1 = IsAI && var(20) = 4 && StateType != A
value = "holdup"

;=== The computer's attacks ============================================================
[State -1, AI iron fury]
type = ChangeState
triggerall = IsAI && Ctrl && StateType != A && Power >= 1000
trigger1 = P2BodyDist X < 70 && P2MoveType != H && Random < 25
value = 3000

[State -1, AI against a jump]
type = ChangeState
triggerall = IsAI && Ctrl && StateType = S
trigger1 = P2StateType = A && P2BodyDist X < 60 && Random < 160
value = 240

[State -1, AI shoulder charge]
type = ChangeState
triggerall = IsAI && Ctrl && StateType != A && P2StateType != A
trigger1 = P2BodyDist X > 50 && P2BodyDist X < 130 && Random < 30
value = 1100

[State -1, AI hawk call]
type = ChangeState
triggerall = IsAI && Ctrl && StateType != A && NumHelper(1050) = 0
trigger1 = P2BodyDist X > 110 && Random < 40
value = 1000

[State -1, AI throw]
type = ChangeState
triggerall = IsAI && Ctrl && StateType = S
trigger1 = P2BodyDist X < 12 && P2StateType != A && P2MoveType != H && Random < 150
value = 800

[State -1, AI jab]
type = ChangeState
triggerall = IsAI && Ctrl && StateType != A
trigger1 = P2BodyDist X < 30 && Random < 90
value = IfElse(P2StateType = C, 400, 200)

[State -1, AI low poke or sweep]
type = ChangeState
triggerall = IsAI && Ctrl && StateType != A && P2StateType != A
trigger1 = P2BodyDist X < 45 && Random < 50
value = IfElse(Random < 400, 440, 430)

[State -1, AI kicks]
type = ChangeState
triggerall = IsAI && Ctrl && StateType != A
trigger1 = P2BodyDist X < 60 && P2BodyDist X >= 20 && Random < 60
value = IfElse(Random < 500, 240, 230)

[State -1, AI cross]
type = ChangeState
triggerall = IsAI && Ctrl && StateType = S
trigger1 = P2BodyDist X < 40 && Random < 40
value = 210

[State -1, AI in the air]
type = ChangeState
triggerall = IsAI && Ctrl && StateType = A
trigger1 = P2BodyDist X < 45 && Pos Y < -20 && Random < 200
value = IfElse(Random < 600, 630, 600)

;=== A player's attacks ================================================================
[State -1, iron fury]
type = ChangeState
triggerall = Command = "iron fury" && Power >= 1000
trigger1 = Ctrl && StateType != A
value = 3000

[State -1, shoulder charge]
type = ChangeState
triggerall = Command = "shoulder charge"
trigger1 = Ctrl && StateType != A
value = 1100

[State -1, hawk call]
type = ChangeState
triggerall = Command = "hawk call" && NumHelper(1050) = 0
trigger1 = Ctrl && StateType != A
trigger2 = (StateNo = 200 || StateNo = 400) && MoveContact
value = 1000

[State -1, throw]
type = ChangeState
triggerall = Command = "grab" && StateType = S && Ctrl
trigger1 = P2BodyDist X < 14 && P2StateType != A && P2MoveType != H
value = 800

[State -1, standing]
type = ChangeState
triggerall = Ctrl && StateType = S
trigger1 = Command = "x"
trigger2 = Command = "y"
trigger3 = Command = "a"
trigger4 = Command = "b"
value = IfElse(Command = "x", 200, IfElse(Command = "y", 210, IfElse(Command = "a", 230, 240)))

[State -1, crouching]
type = ChangeState
triggerall = Ctrl && StateType = C
trigger1 = Command = "x" || Command = "y"
trigger2 = Command = "a"
trigger3 = Command = "b"
value = IfElse(Command = "b", 440, IfElse(Command = "a", 430, 400))

[State -1, in the air]
type = ChangeState
triggerall = Ctrl && StateType = A
trigger1 = Command = "x" || Command = "y"
trigger2 = Command = "a" || Command = "b"
value = IfElse(Command = "a" || Command = "b", 630, 600)
