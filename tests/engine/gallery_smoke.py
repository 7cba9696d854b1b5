"""Draws a handful of gallery pictures small and checks what it wrote: PNGs of the asked size and triangle figures."""
import os
import struct
import subprocess
import sys
import tempfile

gallery = sys.argv[1]
env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
failures = []

with tempfile.TemporaryDirectory() as out:
    wanted = ["Tank_Hornet", "Arena_TrainingGround_Middle", "Arena_TrainingGround_Top", "Effect_StandartExplosion",
              "Effect_HitTank", "Effect_BlobShadow"]
    args = [gallery, out, "--size", "320x180", "--language", "de"]
    for name in wanted:
        args += ["--only", name]
    run = subprocess.run(args, env=env, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        failures.append(f"gallery failed ({run.returncode}): {run.stderr.strip()}")
    expected = ["Tank_Hornet", "Tank_Hornet_100m", "Arena_TrainingGround_Middle", "Arena_TrainingGround_Middle_Low",
                "Arena_TrainingGround_Top", "Effect_StandartExplosion", "Effect_HitTank", "Effect_BlobShadow"]
    for name in expected:
        path = os.path.join(out, name + ".png")
        if not os.path.exists(path):
            failures.append(f"{name}.png missing")
            continue
        with open(path, "rb") as f:
            head = f.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (320, 180):
            failures.append(f"{name}.png is not a 320x180 PNG")
    pictures = sorted(n[:-4] for n in os.listdir(out) if n.endswith(".png"))
    if pictures != sorted(expected):
        failures.append(f"pictures {pictures}, expected {sorted(expected)}")
    with open(os.path.join(out, "triangles.txt")) as f:
        rows = [line.split() for line in f.read().splitlines()[1:]]
    if len(rows) != 1 or rows[0][:2] != ["TrainingGround", "Middle"]:
        failures.append(f"triangle figures {rows}")
    elif not all(int(v) > 0 for v in rows[0][2:]) or int(rows[0][2]) > int(rows[0][4]):
        failures.append(f"the lowest quality draws no fewer triangles than the highest: {rows[0]}")

# Bad sizes, an unknown language and a stray argument are refused with the usage line.
for args in (["--size", "big"], ["--size", "4x4"], ["--language", "xx"], ["--colour"]):
    run = subprocess.run([gallery, "unused"] + args, env=env, capture_output=True, text=True, timeout=30)
    if run.returncode != 2 or "usage" not in run.stderr:
        failures.append(f"{args} gave {run.returncode}: {run.stderr.strip()}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
