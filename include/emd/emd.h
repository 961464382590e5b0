// Everything the engine offers a C++ program: link emd::engine (and
// emd::signal for the test signal).
#pragma once

#include <emd/Batch.h>
#include <emd/Decompose.h>
#include <emd/Decomposition.h>
#include <emd/Ensemble.h>
#include <emd/Envelopes.h>
#include <emd/Errors.h>
#include <emd/Hht.h>
#include <emd/Masked.h>
#include <emd/Multivariate.h>
#include <emd/Options.h>
#include <emd/Progress.h>
#include <emd/Span.h>
#include <emd/Spline.h>
#include <emd/TestSignal.h>
#include <emd/Version.h>
