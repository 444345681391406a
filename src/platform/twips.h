#pragma once

namespace brisvana {

// Window measures given in twips (1/1440 inch), at the 96 dots per inch of
// an ordinary screen: 15 twips to a pixel.
constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

} // namespace brisvana
