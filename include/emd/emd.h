// Everything the engine offers a C++ program, in namespace emd: link
// emd::engine. The window's classes and functions under their own global
// names come from the headers that declare them alone, so that a program
// that includes this header gets no global name of ours: HHT from
// <emd/Hht.h>, SPLINE from <emd/Spline.h>, and the test signal
// (SignalComponent, GenerateTestSignal, emd::TestSignal) from
// <emd/TestSignal.h>, in emd::signal.
#pragma once

#include <emd/Batch.h>
#include <emd/Decompose.h>
#include <emd/Decomposition.h>
#include <emd/Ensemble.h>
#include <emd/Envelopes.h>
#include <emd/Errors.h>
#include <emd/Masked.h>
#include <emd/Multivariate.h>
#include <emd/Options.h>
#include <emd/Progress.h>
#include <emd/Span.h>
#include <emd/Version.h>
