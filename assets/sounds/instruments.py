"""The instruments of the game's music and effects, as sox effect chains
that make one mono note of an exact length at 44,100 Hz. Every note starts
and ends at silence (its own fade in and out), so notes join without clicks.
Timbres stay soft: filtered simple waves, no harsh high frequencies."""


def _fade(kind, attack, length, release):
    release = min(release, length - attack)
    return ["fade", kind, f"{attack:.4f}", f"{length:.4f}", f"{release:.4f}"]


def pluck(f, d):  # guitar, mandolin, harp
    return ["synth", f"{d:.4f}", "pluck", f"{f:.3f}", "lowpass", "3500"] + _fade("q", 0.003, d, min(0.08, d * 0.3))


def flute(f, d):
    return (["synth", f"{d:.4f}", "triangle", f"{f:.3f}", "lowpass", "2200", "tremolo", "5", "12"]
            + _fade("h", min(0.06, d * 0.3), d, min(0.14, d * 0.4)))


def accordion(f, d):
    return (["synth", f"{d:.4f}", "sawtooth", f"{f:.3f}", "lowpass", "2000", "tremolo", "6.5", "25"]
            + _fade("h", min(0.025, d * 0.2), d, min(0.06, d * 0.3)))


def clarinet(f, d):
    return ["synth", f"{d:.4f}", "square", f"{f:.3f}", "lowpass", "1500"] + _fade("h", min(0.03, d * 0.2), d,
                                                                                   min(0.07, d * 0.3))


def bass(f, d):
    return ["synth", f"{d:.4f}", "triangle", f"{f:.3f}", "lowpass", "700"] + _fade("q", 0.01, d, min(0.1, d * 0.4))


def pad(f, d):
    return (["synth", f"{d:.4f}", "sawtooth", f"{f:.3f}", "lowpass", "1100", "tremolo", "0.8", "10"]
            + _fade("h", min(0.35, d * 0.35), d, min(0.45, d * 0.4)))


def marimba(f, d):  # struck bar: quick attack, the whole note dying away
    return ["synth", f"{d:.4f}", "sine", f"{f:.3f}"] + _fade("l", 0.003, d, d - 0.003)


def bell(f, d):
    return ["synth", f"{d:.4f}", "sine", f"{f:.3f}", "tremolo", "7", "8"] + _fade("l", 0.004, d, d - 0.004)


def steam(f, d):  # a locomotive's puff of steam: soft noise, the pitch sets its brightness
    return (["synth", f"{d:.4f}", "pinknoise", "lowpass", f"{min(f * 3, 2400):.0f}", "highpass", "90"]
            + _fade("q", 0.012, d, d * 0.8))


def paper(f, d):  # a sheet of paper brushed: soft noise in a band that the pitch sets
    return (["synth", f"{d:.4f}", "pinknoise", "highpass", f"{f / 3:.0f}", "lowpass", f"{min(f * 1.6, 4500):.0f}"]
            + _fade("q", 0.006, d, d * 0.85))


def propeller(f, d):  # an engine's drone, fluttering with the blades
    return (["synth", f"{d:.4f}", "sawtooth", f"{f:.3f}", "lowpass", "650", "tremolo", "17", "45"]
            + _fade("h", min(0.4, d * 0.3), d, min(0.6, d * 0.35)))


def splash(f, d):  # water poured and splashing: soft noise, rippling, the pitch sets its brightness
    return (["synth", f"{d:.4f}", "pinknoise", "lowpass", f"{min(f * 2, 4000):.0f}", "highpass", "180",
             "tremolo", "13", "35"] + _fade("h", min(0.08, d * 0.2), d, min(0.3, d * 0.4)))


def thud(f, d):  # a blow on the ground: a low knock with a puff of earth
    return (["synth", f"{d:.4f}", "brownnoise", "lowpass", f"{min(f * 2, 1800):.0f}", "highpass", "60"]
            + _fade("l", 0.003, d, d - 0.003))


def snip(f, d):  # a blade's snip: a short bright click, kept soft
    return (["synth", f"{d:.4f}", "whitenoise", "highpass", f"{f:.0f}", "lowpass", "5200"]
            + _fade("l", 0.002, d, d - 0.002))


def chirp(f, d):  # a bird's call: a sine sliding up by a fifth
    return (["synth", f"{d:.4f}", "sine", f"{f:.1f}-{f * 1.5:.1f}", "tremolo", "24", "40"]
            + _fade("q", min(0.01, d * 0.2), d, d * 0.5))


INSTRUMENTS = {"pluck": pluck, "flute": flute, "accordion": accordion, "clarinet": clarinet, "bass": bass,
               "pad": pad, "marimba": marimba, "bell": bell, "steam": steam, "paper": paper,
               "propeller": propeller, "splash": splash, "thud": thud, "snip": snip, "chirp": chirp}

# Instruments whose long notes are played as quick repeated strokes.
TREMOLO = {"mandolin": ("pluck", 0.0625)}
