"""Runs the benchmarks of a build folder and prints their figures as one table."""

import operator
import os
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
BOUNDS = {"<=": operator.le, ">=": operator.ge}


def figures_of(command):
    run = subprocess.run(command, stdout=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f"{run.stdout}\nerror: {command[-1]} failed")
    return [line.split("\t")[1:] for line in run.stdout.splitlines() if line.startswith("figure\t")]


def row(what, value, unit, bound, target, detail):
    verdict = "" if not bound else "met" if BOUNDS[bound](float(value), float(target)) else "MISSED"
    goal = f"{bound} {target} {unit}" if bound else ""
    return f"| {what} | {float(value):.3g} {unit} | {goal} | {verdict} | {detail} |"


def main(build, *wanted):
    os.environ.update(QUELVAR_BUILD=build, PYTHONPATH=f"{HERE.parent}/tools:{HERE.parent}/tests/e2e")
    figures = []
    for program in sorted(Path(build).glob("benchmarks/*-benchmark")) + sorted(HERE.glob("*-benchmark.py")):
        if not wanted or any(text in program.name for text in wanted):
            print(f"Running {program.name}", file=sys.stderr)
            figures += figures_of([sys.executable, program] if program.suffix == ".py" else [program])

    print("| Measurement | Result | Target | | Detail |\n|---|---|---|---|---|")
    for figure in figures:
        print(row(*figure))


if __name__ == "__main__":
    main(*sys.argv[1:])
