#pragma once
// The cut-off a file's encoder settings lead to expect: the frame walk's coded bandwidth and
// the spectrum's measured cut-off are both set beside it, so the table is kept once, here.

// The LAME tag's low-pass (Hz) when it is given and not zero; otherwise the default cut-off of
// lame 3.100 for the (average) bitrate, interpolated between the rates it was measured at.
// Never above 0.95 x Nyquist nor 21 kHz.
double ExpectedCutoffHz(int bitrateKbps, long sampleRate, int lameLowpassHz);

// The bitrate whose default cut-off that is (the same table read backwards), in kbit/s.
int SourceKbpsForCutoff(double cutoffHz);
