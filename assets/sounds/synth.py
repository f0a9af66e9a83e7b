#!/usr/bin/env python3
"""Synthesises one sound of the game from its recipe with sox and encodes
it to Ogg Vorbis with oggenc.

A recipe is text. Lines starting with "#" are comments. Settings:
    kind music|effect   music is stereo, effects mono; both 44,100 Hz
    tempo <quarter notes a minute>    meter <beats>/<unit>
    loop                the piece repeats: it is rendered twice and the
                        second pass kept, so reverb from the end carries
                        over the seam and the loop joins without a click
    tail <seconds>      kept after the last bar of a piece that does not loop
    reverb <0..100>     reverberance
A voice, then its bars, each bar between "|" signs (a voice's bars may go
on over several lines that begin with "|"):
    voice <name> <instrument> [gain <dB>] [pan <-1..1>] [chords <pattern>]
Notes are a pitch ("C5", "F#4", "Bb3", "r" for a rest, "C4+E4+G4" for a
chord) and a length in notes (w h q e s, "t" a triplet eighth, "." adds
half), whatever the meter. A voice
with "chords" holds chord symbols ("C", "Am", "G7", "Bb"), one or more a
bar, which the pattern plays: arpeggio, bass, pad, oompah, waltz, strum. Every bar
must fill the meter. Levels: music peaks at -1.5 dBFS; effects are brought
to one loudness (RMS -20 dBFS) with peaks at -1.5 dBFS at most.

    synth.py [--sox sox] [--oggenc oggenc] --out sound.ogg recipe.txt
"""
import argparse
import hashlib
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from instruments import INSTRUMENTS, TREMOLO  # noqa: E402

RATE = 44100
LENGTHS = {"w": 4.0, "h": 2.0, "q": 1.0, "e": 0.5, "s": 0.25, "t": 1.0 / 3}
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
PATTERNS = {
    # (chord tone: 0 root, 1 third, 2 fifth, 3 the chord; octave; beats)
    "arpeggio": [(0, 3, 0.5), (2, 3, 0.5), (0, 4, 0.5), (1, 4, 0.5)],
    "bass": [(0, 2, 2.0), (2, 2, 2.0)],
    "pad": [(3, 4, 4.0)],
    "oompah": [(0, 2, 1.0), (3, 4, 1.0)],
    "waltz": [(0, 2, 1.0), (3, 4, 1.0), (3, 4, 1.0)],
    "strum": [(3, 4, 1.0)],
}


class Recipe:
    def __init__(self, path):
        self.kind, self.tempo, self.beats, self.unit = "music", 100.0, 4, 4
        self.loop, self.tail, self.reverb, self.voices = False, 1.0, 0, []
        with open(path, encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                if not line.lstrip().startswith("#"):
                    self.read_line(line.strip(), f"{path}:{number}")

    def read_line(self, line, where):
        if not line:
            return
        words = line.split()
        if line.startswith("|"):
            if not self.voices:
                sys.exit(f"{where}: bars before any voice")
            self.voices[-1]["bars"] += [bar.split() for bar in line.strip("|").split("|")]
        elif words[0] == "voice":
            options = dict(zip(words[3::2], words[4::2]))
            self.voices.append({"name": words[1], "instrument": words[2], "gain": float(options.get("gain", 0)),
                                "pan": float(options.get("pan", 0)), "chords": options.get("chords"), "bars": [],
                                "where": where})
        elif words[0] == "kind":
            self.kind = words[1]
        elif words[0] == "tempo":
            self.tempo = float(words[1])
        elif words[0] == "meter":
            self.beats, self.unit = (int(x) for x in words[1].split("/"))
        elif words[0] == "loop":
            self.loop = True
        elif words[0] == "tail":
            self.tail = float(words[1])
        elif words[0] == "reverb":
            self.reverb = int(words[1])
        else:
            sys.exit(f"{where}: unknown setting '{words[0]}'")

    def quarter_seconds(self):
        return 60.0 / self.tempo

    def bar_quarters(self):
        return self.beats * 4.0 / self.unit


def frequency(name):
    match = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not match:
        raise ValueError(f"bad pitch '{name}'")
    semitone = NOTE_NAMES[match.group(1)] + {"#": 1, "b": -1, "": 0}[match.group(2)]
    midi = 12 * (int(match.group(3)) + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def chord_tones(symbol, octave):
    match = re.fullmatch(r"([A-G][#b]?)(m(?!aj))?(maj7|7)?", symbol)
    if not match:
        raise ValueError(f"bad chord '{symbol}'")
    root = frequency(match.group(1) + str(octave))
    third = 3 if match.group(2) else 4
    return [root, root * 2 ** (third / 12.0), root * 2 ** (7 / 12.0)]


def note_beats(length):
    beats = LENGTHS[length[0]]
    return beats * 1.5 if length.endswith(".") else beats


def voice_events(voice, recipe):
    """The voice as (beats, [frequencies]) events; an empty list rests."""
    events = []
    for index, bar in enumerate(voice["bars"], 1):
        where = f"{voice['where']} (voice {voice['name']}, bar {index})"
        try:
            bar_events = chord_bar(voice, bar, recipe) if voice["chords"] else note_bar(bar)
        except (ValueError, KeyError, IndexError) as error:
            sys.exit(f"{where}: {error}")
        total = sum(beats for beats, _ in bar_events)
        if abs(total - recipe.bar_quarters()) > 1e-6:
            sys.exit(f"{where}: the bar holds {total:g} quarters, not {recipe.bar_quarters():g}")
        events += bar_events
    return events


def note_bar(bar):
    if len(bar) % 2:
        raise ValueError("each note needs a pitch and a length")
    return [(note_beats(length), [] if pitch == "r" else [frequency(p) for p in pitch.split("+")])
            for pitch, length in zip(bar[0::2], bar[1::2])]


def chord_bar(voice, bar, recipe):
    share = recipe.bar_quarters() / len(bar)
    events = []
    for symbol in bar:
        steps, filled = PATTERNS[voice["chords"]], 0.0
        while filled < share - 1e-9:
            for tone, octave, beats in steps:
                beats = min(beats, share - filled)
                if beats <= 1e-9:
                    break
                tones = chord_tones(symbol, octave)
                events.append((beats, tones if tone == 3 else [tones[tone]]))
                filled += beats
    return events


class Renderer:
    def __init__(self, sox, folder):
        self.sox, self.folder, self.made = sox, folder, {}

    def run(self, *arguments):
        # Repeatable: the noise of steam and paper is the same at every
        # build, so a sound's level does not change from one build to the next.
        subprocess.run([self.sox, "-V1", "-R", *arguments], check=True)

    def file(self, key):
        return os.path.join(self.folder, hashlib.sha1(key.encode()).hexdigest()[:16] + ".wav")

    def tone(self, instrument, f, seconds):
        key = f"{instrument}:{f:.3f}:{seconds:.4f}"
        path = self.file(key)
        if key not in self.made:
            self.run("-n", "-r", str(RATE), "-c", "1", "-b", "16", path, *INSTRUMENTS[instrument](f, seconds),
                     "vol", "0.6")
            self.made[key] = path
        return path

    def note(self, instrument, freqs, seconds):
        key = f"note:{instrument}:{freqs}:{seconds:.4f}"
        path = self.file(key)
        if key in self.made:
            return path
        if not freqs:
            self.run("-n", "-r", str(RATE), "-c", "1", "-b", "16", path, "trim", "0", f"{seconds:.4f}")
        elif instrument in TREMOLO and seconds > TREMOLO[instrument][1] * 2.5:
            base, stroke = TREMOLO[instrument]
            count = max(1, int(seconds / stroke))
            strokes = [self.note(base, freqs, seconds / count) for _ in range(count)]
            self.run(*strokes, path)
        else:
            tones = [self.tone(instrument, f, seconds) for f in freqs]
            if len(tones) == 1:
                shutil.copyfile(tones[0], path)
            else:
                self.run("-m", *sum((["-v", f"{1.0 / len(tones):.3f}", t] for t in tones), []), path)
        self.made[key] = path
        return path

    def voice(self, voice, recipe, passes):
        seconds = recipe.quarter_seconds()
        instrument = voice["instrument"]
        if instrument not in INSTRUMENTS and instrument not in TREMOLO:
            sys.exit(f"{voice['where']}: unknown instrument '{instrument}'")
        notes = [self.note(instrument, freqs, beats * seconds) for beats, freqs in voice_events(voice, recipe)]
        mono = os.path.join(self.folder, f"voice-{voice['name']}.wav")
        self.run(*(notes * passes), mono)
        return mono


def level_effect(sox, path, out):
    stats = subprocess.run([sox, path, "-n", "stat"], capture_output=True, text=True).stderr
    peak = float(re.search(r"Maximum amplitude:\s+([-\d.e]+)", stats).group(1))
    low = abs(float(re.search(r"Minimum amplitude:\s+([-\d.e]+)", stats).group(1)))
    rms = float(re.search(r"RMS\s+amplitude:\s+([-\d.e]+)", stats).group(1))
    gain = min(10 ** (-20 / 20.0) / rms, 10 ** (-1.5 / 20.0) / max(peak, low))
    subprocess.run([sox, "-V1", path, out, "vol", f"{gain:.6f}"], check=True)


def render(recipe, sox, folder, wav):
    renderer = Renderer(sox, folder)
    passes = 2 if recipe.loop else 1
    channels = 2 if recipe.kind == "music" else 1
    parts = []
    for voice in recipe.voices:
        mono = renderer.voice(voice, recipe, passes)
        gain = 10 ** (voice["gain"] / 20.0)
        if channels == 2:
            angle = (voice["pan"] + 1) * math.pi / 4
            parts += ["-v", f"{gain:.4f}", "|%s -V1 %s -p remix 1v%.4f 1v%.4f" % (sox, mono, math.cos(angle),
                                                                                    math.sin(angle))]
        else:
            parts += ["-v", f"{gain:.4f}", mono]
    bars = max(len(v["bars"]) for v in recipe.voices)
    length = bars * recipe.bar_quarters() * recipe.quarter_seconds()
    mixed = os.path.join(folder, "mix.wav")
    effects = []
    if not recipe.loop:
        effects += ["pad", "0", f"{recipe.tail:.3f}"]
    if recipe.reverb:
        effects += ["reverb", str(recipe.reverb), "50", "70"]
    if recipe.loop:
        effects += ["trim", f"{length:.6f}", f"{length:.6f}"]
    else:
        total = length + recipe.tail
        effects += ["fade", "t", "0", f"{total:.4f}", f"{min(recipe.tail, 1.0):.4f}"]
    inputs = parts if len(recipe.voices) > 1 else parts[2:]
    mix = ["-m"] if len(recipe.voices) > 1 else []
    subprocess.run([sox, "-V1", *mix, *inputs, "-r", str(RATE), "-b", "16", "-c", str(channels), mixed, *effects],
                   check=True)
    if recipe.kind == "music":
        subprocess.run([sox, "-V1", mixed, wav, "gain", "-n", "-1.5"], check=True)
    else:
        level_effect(sox, mixed, wav)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sox", default="sox")
    parser.add_argument("--oggenc", default="oggenc")
    parser.add_argument("--out", required=True)
    parser.add_argument("--wav", help="also keep the rendered WAV here")
    parser.add_argument("recipe")
    options = parser.parse_args()
    recipe = Recipe(options.recipe)
    if not recipe.voices:
        sys.exit(f"{options.recipe}: no voice")
    folder = tempfile.mkdtemp(prefix="vlsynth-")
    try:
        wav = os.path.join(folder, "final.wav")
        render(recipe, options.sox, folder, wav)
        if options.wav:
            shutil.copyfile(wav, options.wav)
        subprocess.run([options.oggenc, "-Q", "-q", "5", "-o", options.out, wav], check=True)
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
