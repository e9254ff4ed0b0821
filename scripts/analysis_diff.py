#!/usr/bin/env python3
"""Counts the analyses that change between two builds of quorvantel.

Runs `quorvantel analyse --depth D --fen F` with both builds on the same 85
positions at each depth asked for (3 and 4 by default) and compares their
whole output (every iteration line with its score, evaluation count and line,
and the move). The positions: those of the differential test
(tests/search/differential_positions.cpp and tests/data/perft.txt, each also
with the other side to move where that is legal, as the test builds them),
then the positions after the first of the match runner's default opening
lines (bench/match/openings.cpp), up to 85 in all.

usage: scripts/analysis_diff.py BEFORE AFTER [--depths 3,4] [--count 85] [-j 4]
"""
import argparse
import re
import subprocess
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def legal(binary, fen):
    return subprocess.run([binary, "analyse", "--depth", "1", "--fen", fen],
                          capture_output=True).returncode == 0


def fen_after(moves):
    """The FEN after opening moves from the start (plain moves and captures,
    no castling, en passant or promotion)."""
    rows = ["rnbqkbnr", "pppppppp", "........", "........",
            "........", "........", "PPPPPPPP", "RNBQKBNR"]
    board = [list(r) for r in rows]
    passant = "-"
    for move in moves:
        fx, fy = ord(move[0]) - 97, 8 - int(move[1])
        tx, ty = ord(move[2]) - 97, 8 - int(move[3])
        piece = board[fy][fx]
        board[fy][fx], board[ty][tx] = ".", piece
        double = piece in "Pp" and abs(ty - fy) == 2
        passant = move[0] + str((int(move[1]) + int(move[3])) // 2) if double else "-"
    placement = "/".join(re.sub(r"\.+", lambda m: str(len(m.group())), "".join(r))
                         for r in board)
    side = "w" if len(moves) % 2 == 0 else "b"
    return f"{placement} {side} KQkq {passant} 0 1"


def positions(binary, count):
    src = (ROOT / "tests/search/differential_positions.cpp").read_text()
    start = src.index("kPositions[]")
    fens = re.findall(r'"([^"]+)"', src[start:src.index("};", start)])
    for line in (ROOT / "tests/data/perft.txt").read_text().splitlines():
        if line and not line.startswith("#"):
            fens.append(line.split("|")[1])
    out = []
    for fen in fens:
        out.append(fen)
        placement, side, castling = fen.split()[:3]
        flipped = f"{placement} {'b' if side == 'w' else 'w'} {castling} - 0 1"
        if legal(binary, flipped):
            out.append(flipped)
    openings = (ROOT / "bench/match/openings.cpp").read_text()
    start = openings.index("kDefaultLines[]")
    for line in re.findall(r'"([^"]+)"', openings[start:openings.index("};", start)]):
        if len(out) >= count:
            break
        out.append(fen_after(line.split()))
    return out[:count]


def analyse(binary, fen, depth):
    return subprocess.run([binary, "analyse", "--depth", str(depth), "--fen", fen],
                          capture_output=True, text=True).stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--depths", default="3,4")
    parser.add_argument("--count", type=int, default=85)
    parser.add_argument("-j", type=int, default=4)
    args = parser.parse_args()
    fens = positions(args.before, args.count)
    jobs = [(fen, int(d)) for fen in fens for d in args.depths.split(",")]
    with ThreadPoolExecutor(args.j) as pool:
        before = list(pool.map(lambda job: analyse(args.before, *job), jobs))
        after = list(pool.map(lambda job: analyse(args.after, *job), jobs))
    changed = 0
    for (fen, depth), old, new in zip(jobs, before, after):
        if "bestmove" not in old or "bestmove" not in new:
            raise SystemExit(f"no analysis of {fen} at depth {depth}")
        if old == new:
            continue
        changed += 1
        print(f"changed: depth {depth} {fen}")
        for name, text in (("before", old), ("after", new)):
            lines = text.strip().splitlines()
            print(f"  {name}: {' | '.join(lines[-2:])}")
    print(f"{len(fens)} positions, {len(jobs)} analyses, {changed} changed")


if __name__ == "__main__":
    main()
