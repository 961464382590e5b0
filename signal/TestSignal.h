// The synthetic test signal: seven sines whose phase and amplitude jitter at
// random from sample to sample.
#pragma once

struct SignalComponent {
    double Fr;   // frequency, cycles per unit of the abscissa
    double Amp;  // amplitude
    double KPh;  // phase-jitter coefficient: the phase moves by up to +-pi*KPh
    double KAmp; // amplitude-jitter coefficient: the amplitude scales by 1 +- KAmp
};

// Writes n samples of the sum of the seven components: X[i] is accumulated
// from 0 in steps of 0.001 and Y[i] is the jittered sum at X[i].
// Draws exactly 2 * 7 * n numbers from the C library's rand(), which it never
// seeds, so each call continues the sequence where the previous one stopped.
// X and Y must hold at least n doubles.
void GenerateTestSignal(const SignalComponent comps[7], int n, double* X, double* Y);
