// A view of values that someone else owns: a pointer and a length, as C++20's
// std::span, for a library that builds as C++17.
#pragma once

#include <emd/Export.h>

#include <cstddef>
#include <iterator>
#include <type_traits>

EMD_EXPORT_BEGIN

namespace emd {

// Borrowed: the owner keeps the values alive, and unchanged where T is
// const, for as long as the view is used.
template <typename T>
class Span {
public:
    constexpr Span() noexcept = default;
    constexpr Span(T* data, std::size_t size) noexcept : data_(data), size_(size) {}

    // Any contiguous container or array whose elements convert: a
    // std::vector<double>, a std::array, a double[n], a Span<double>.
    template <typename Container,
              typename = std::enable_if_t<
                  !std::is_same_v<std::remove_cv_t<std::remove_reference_t<Container>>, Span> &&
                  std::is_convertible_v<decltype(std::data(std::declval<Container&>())), T*>>>
    constexpr Span(Container&& container) noexcept // NOLINT: implicit, as std::span
        : data_(std::data(container)), size_(std::size(container))
    {
    }

    constexpr T* data() const noexcept { return data_; }
    constexpr std::size_t size() const noexcept { return size_; }
    constexpr bool empty() const noexcept { return size_ == 0; }
    constexpr T& operator[](std::size_t i) const noexcept { return data_[i]; }
    constexpr T* begin() const noexcept { return data_; }
    constexpr T* end() const noexcept { return data_ + size_; }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace emd

EMD_EXPORT_END
