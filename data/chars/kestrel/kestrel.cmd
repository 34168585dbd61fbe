; Kestrel's commands and the state -1 that starts moves from them.
[Remap]
x = x
y = y

[Defaults]
command.time = 15
command.buffer.time = 1

[Command]
name = "feather"
command = ~D, DF, F, x

[Command]
name = "x"
command = x
time = 1

[Statedef -1]

[State -1, feather]
type = ChangeState
value = 1000
triggerall = command = "feather"
trigger1 = ctrl

[State -1, punch]
type = ChangeState
value = 200
triggerall = command = "x"
trigger1 = ctrl
