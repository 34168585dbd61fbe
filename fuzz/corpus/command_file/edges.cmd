[Command]
name = "tap"
command = a, a
buffer.time = 3
[Command]
name = "strict"
command = >~F, >F, x+y
time = 40000
[Remap]
x = y
[command]x
Name = "bad"
command = UD, FB, ~/a, $DF, s
