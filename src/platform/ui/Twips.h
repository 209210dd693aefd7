#pragma once

#include <cmath>

// Window measures of the system are in twips (1/1440 inch); at the 96 dots
// per inch of the workstations one pixel is 15 twips.
namespace Twips {

constexpr int perPixel = 15;

inline int toPixels(double twips)
{
    return static_cast<int>(std::lround(twips / perPixel));
}

inline double fromPixels(int pixels)
{
    return static_cast<double>(pixels) * perPixel;
}

} // namespace Twips
