// FFTW plans made under one lock and kept for the lengths used last.
#include "spectral/FourierPlans.h"

#include <algorithm>
#include <cstddef>
#include <list>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

namespace emd::detail {

template <typename T>
FftwArray<T>::FftwArray(std::size_t count)
    : data_(static_cast<T*>(fftw_malloc(sizeof(T) * std::max<std::size_t>(count, 1))))
{
    if (data_ == nullptr)
        throw std::bad_alloc();
}

template <typename T>
FftwArray<T>::~FftwArray()
{
    fftw_free(data_);
}

template class FftwArray<double>;
template class FftwArray<fftw_complex>;

namespace {

constexpr std::size_t kKeptLengths = 4;

// The plans this library keeps, behind one lock, which its own calls to
// FFTW's planner take too. It is never destroyed: a plan still held by a
// static object elsewhere could otherwise outlive the lock at exit.
struct PlanRegistry {
    std::mutex lock;
    std::list<std::shared_ptr<const RealTransformPair>> recent; // most recent first
};

PlanRegistry& Registry()
{
    static PlanRegistry* const registry = [] {
        // FFTW's planner is one for the whole process, and our lock does not
        // bind another library in the process that plans at the same time:
        // FFTW's own lock, once asked for, binds every caller.
        fftw_make_planner_thread_safe();
        return new PlanRegistry;
    }();
    return *registry;
}

} // namespace

RealTransformPair::RealTransformPair(std::size_t n) : n_(n)
{
    // FFTW_ESTIMATE leaves the arrays untouched while planning; they only
    // show the planner the alignment and the placement (out of place) that
    // every later execution uses.
    FftwArray<double> real(n);
    FftwArray<fftw_complex> spectrum(n / 2 + 1);
    const fftw_iodim64 dimension{static_cast<std::ptrdiff_t>(n), 1, 1};
    forward_ = fftw_plan_guru64_dft_r2c(1, &dimension, 0, nullptr, real.data(), spectrum.data(),
                                        FFTW_ESTIMATE);
    backward_ = fftw_plan_guru64_dft_c2r(1, &dimension, 0, nullptr, spectrum.data(), real.data(),
                                         FFTW_ESTIMATE);
    if (forward_ == nullptr || backward_ == nullptr) {
        if (forward_ != nullptr)
            fftw_destroy_plan(forward_);
        if (backward_ != nullptr)
            fftw_destroy_plan(backward_);
        throw std::runtime_error("FFTW could not plan a transform of " + std::to_string(n) +
                                 " samples");
    }
}

RealTransformPair::~RealTransformPair()
{
    std::lock_guard<std::mutex> guard(Registry().lock);
    fftw_destroy_plan(forward_);
    fftw_destroy_plan(backward_);
}

std::shared_ptr<const RealTransformPair> RealTransformPair::ForLength(std::size_t n)
{
    // Declared before the lock is taken, so that a pair pushed out of the
    // registry is destroyed (which takes the lock itself) after it is let go.
    std::shared_ptr<const RealTransformPair> evicted;
    PlanRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);

    auto& recent = registry.recent;
    const auto found = std::find_if(recent.begin(), recent.end(),
                                    [n](const auto& pair) { return pair->Length() == n; });
    if (found != recent.end()) {
        recent.splice(recent.begin(), recent, found);
        return recent.front();
    }
    // The constructor is private: make_shared cannot call it.
    recent.push_front(std::shared_ptr<const RealTransformPair>(new RealTransformPair(n)));
    if (recent.size() > kKeptLengths) {
        evicted = std::move(recent.back());
        recent.pop_back();
    }
    return recent.front();
}

void RealTransformPair::Forward(double* real, fftw_complex* spectrum) const
{
    fftw_execute_dft_r2c(forward_, real, spectrum);
}

void RealTransformPair::Backward(fftw_complex* spectrum, double* real) const
{
    fftw_execute_dft_c2r(backward_, spectrum, real);
}

} // namespace emd::detail
