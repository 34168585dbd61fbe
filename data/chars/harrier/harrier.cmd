; Harrier's commands, and the state -1 that starts moves from them.
[Remap]
x = x
y = y
z = z
a = a
b = b
c = c
s = s

[Defaults]
command.time = 15
command.buffer.time = 1

;-| Super Motions |--------------------------------------------------------
[Command]
name = "rush"
command = ~D, DF, F, D, DF, F, x
time = 30

;-| Special Motions |------------------------------------------------------
[Command]
name = "feather"
command = ~D, DF, F, x

[Command]
name = "bird"
command = ~D, DB, B, a

[Command]
name = "counter"
command = ~F, D, DF, y

;-| Double Tap |-----------------------------------------------------------
[Command]
name = "FF"
command = F, F
time = 10

[Command]
name = "BB"
command = B, B
time = 10

;-| Buttons |--------------------------------------------------------------
[Command]
name = "x"
command = x
time = 1

[Command]
name = "b"
command = b
time = 1

[Command]
name = "c"
command = c
time = 1

[Command]
name = "y"
command = y
time = 1

[Command]
name = "s"
command = s
time = 1

[Command]
name = "throw"
command = /F, y
time = 1

;-| Hold Dir |-------------------------------------------------------------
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

;---------------------------------------------------------------------------
[Statedef -1]

[State -1, Rush]
type = ChangeState
value = 3000
triggerall = command = "rush"
triggerall = power >= 1000
trigger1 = statetype != A
trigger1 = ctrl
trigger2 = stateno = [200, 299]
trigger2 = movecontact

[State -1, Feather]
type = ChangeState
value = 1100
triggerall = command = "feather"
triggerall = NumProj = 0 && NumProjID(1100) = 0
trigger1 = statetype = S
trigger1 = ctrl

[State -1, Bird]
type = ChangeState
value = 1000
triggerall = command = "bird"
triggerall = NumHelper(1050) = 0
trigger1 = statetype = S && ctrl

[State -1, Counter]
type = ChangeState
value = 1200
triggerall = command = "counter"
trigger1 = ctrl && statetype != A
trigger1 = P2MoveType = A

[State -1, Run]
type = ChangeState
value = 100
trigger1 = command = "FF"
trigger1 = statetype = S && ctrl

[State -1, Hop]
type = ChangeState
value = 105
trigger1 = command = "BB"
trigger1 = statetype = S && ctrl

[State -1, Throw]
type = ChangeState
value = 800
triggerall = command = "throw"
triggerall = statetype = S && ctrl
trigger1 = stateno != 100
trigger1 = p2bodydist X < 3 && (p2statetype = S || p2statetype = C)
trigger1 = p2movetype != H

[State -1, Light punch]
type = ChangeState
value = 200
triggerall = command = "x"
triggerall = command != "holddown"
trigger1 = statetype = S
trigger1 = ctrl

[State -1, Strong kick]
type = ChangeState
value = 240
triggerall = command = "c"
triggerall = command != "holddown"
trigger1 = statetype = S && ctrl
trigger2 = (stateno = 200) && movecontact
trigger2 = AnimElemTime(3) > 0

[State -1, Crouching light kick]
type = ChangeState
value = 430
triggerall = command = "b"
triggerall = command = "holddown"
trigger1 = statetype = C
trigger1 = ctrl

[State -1, Jumping strong punch]
type = ChangeState
value = 610
triggerall = command = "y"
trigger1 = statetype = A
trigger1 = ctrl

[State -1, Taunt]
type = ChangeState
value = 195
triggerall = command = "s"
trigger1 = statetype = S && ctrl
trigger1 = RoundState = 2

[State -1, AI guard]
type = VarSet
trigger1 = Var(59) >= 1 && InGuardDist
trigger1 = P2StateType != L && EnemyNear, MoveType = A
trigger2 = IsHelper(1050)
var(59) = 1

[State -1, Counter]
type = VarAdd
trigger1 = MoveHit = 1 && HitCount = 1
trigger2 = (var(12) := var(12) + 1) >= 100
var(11) = 1
ignorehitpause = 1
