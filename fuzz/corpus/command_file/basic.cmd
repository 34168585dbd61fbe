[Defaults]
command.time = 20
command.buffer.time = 2

[Command]
name = "qcf_x"
command = ~D, DF, F, x

[Command]
name = "charge"
command = ~30$B, F, a
time = 40

[Command]
name = "hold"
command = /F

[Statedef -1]
[State -1, qcf]
type = ChangeState
trigger1 = command = "qcf_x"
