"""Starts the real game in ways that cannot work and checks that each ends it with one clear message and a failing
exit: a wrong option, a data folder it cannot write, a second game on the same folder, no display, no OpenGL ES 3,
and a missing or damaged file of its own (in an installed copy of the game with that one file broken)."""
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile

game, assets = sys.argv[1], sys.argv[2]
failures = []


def screen_env(**more):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env.update(SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    # Under the sanitizers a leak report at the exit would be a second message; leaks are the other tests' concern.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    env.update(more)
    return env


def expect_refusal(name, args, words, env, seconds=60):
    """The game ends by itself with a failing exit, and says why in one line that holds `words`."""
    try:
        run = subprocess.run(args, env=env, capture_output=True, text=True, timeout=seconds)
    except subprocess.TimeoutExpired:
        failures.append(f"{name}: still running after {seconds} s")
        return
    # The game's log lines carry a time stamp; what it says to the player does not.
    said = [line for line in (run.stdout + run.stderr).splitlines() if line and not line[:1] in "[2"]
    if run.returncode == 0:
        failures.append(f"{name}: exit 0")
    if len(said) != 1 or not all(word in said[0] for word in words):
        failures.append(f"{name}: said {said}, wanted one line with {words}")


def installed_copy(root):
    """The game as installed in `root`: the program in bin/ and its files, linked rather than copied, in share/."""
    os.makedirs(os.path.join(root, "bin"))
    shutil.copy2(game, os.path.join(root, "bin", "treadline"))
    target = os.path.join(root, "share", "treadline", "assets")
    try:
        shutil.copytree(assets, target, copy_function=os.link)
    except OSError:
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(assets, target)
    return os.path.join(root, "bin", "treadline"), target


with tempfile.TemporaryDirectory() as work:
    data = os.path.join(work, "data")
    base = [game, "--mute", "--data", data]

    # Wrong options.
    for name, args, words in [
        ("unknown option", ["--bogus"], ["--bogus"]),
        ("size of no pixels", ["--size", "0x0"], ["--size", "0x0"]),
        ("size with more after it", ["--size", "1280x720x2"], ["--size"]),
        ("server without a port", ["--server", "example.org"], ["--server", "HOST:PORT"]),
        ("server with a port out of range", ["--server", "example.org:99999"], ["--server", "HOST:PORT"]),
        ("unknown setting", ["--set", "Settings/GameSettings.noSuchField=1"], ["noSuchField"]),
    ]:
        expect_refusal(name, base + args, words, screen_env())

    # A data folder it cannot make: below a plain file.
    plain = os.path.join(work, "plain")
    open(plain, "w").close()
    expect_refusal("unwritable data folder", [game, "--mute", "--data", os.path.join(plain, "data")], ["--data"], screen_env())

    # A second game on the same folder: the first holds the folder's lock.
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "game.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        expect_refusal("second game", base, ["another game", data], screen_env())

    # No display, and a display without OpenGL ES 3.
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    no_display = screen_env(XDG_RUNTIME_DIR=runtime)
    del no_display["SDL_VIDEODRIVER"]
    expect_refusal("no display", base, ["no display"], no_display)
    expect_refusal("no OpenGL ES 3", base, ["OpenGL ES 3"], screen_env(MESA_GLES_VERSION_OVERRIDE="2.0"))

    # A missing or damaged file of the game's own, in an installed copy: the settings that the boot scene names, the
    # loader that the start-up builds, and the model of the tank that a new player first drives.
    program, copy = installed_copy(os.path.join(work, "installed"))
    for name, broken, damage, seconds in [
        ("missing settings", "Settings/GameSettings.yaml", None, 60),
        ("damaged loader", "Settings/GameLoader.yaml", b"use: [unclosed\n", 60),
        ("damaged model", "Tanks/BulwarkTank/BulwarkTank.glb", b"glTF\x02\x00\x00\x00", 240),
    ]:
        # The linked original is moved aside and a damaged file written in its place, so the source stays as it is.
        path = os.path.join(copy, broken)
        kept = path + ".kept"
        os.rename(path, kept)
        if damage is not None:
            with open(path, "wb") as f:
                f.write(damage)
        shutil.rmtree(data, ignore_errors=True)
        stem = os.path.splitext(os.path.basename(broken))[0]
        expect_refusal(name, [program, "--mute", "--data", data], ["missing or damaged", stem], screen_env(), seconds)
        if os.path.exists(path):
            os.unlink(path)
        os.rename(kept, path)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("every broken start ended with one clear message")
