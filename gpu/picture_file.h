// Saving the frame as a PNG picture: the pixels read back from the bound framebuffer, and
// a file of a numbered name that no earlier file holds.
#pragma once

#include <string>
#include <vector>

// The most numbers tried: names run from STEM_0001.png to STEM_9999.png.
constexpr int mostPictureNumbers = 9999;

// The picture's name for number n: STEM_0001.png for stem STEM and n 1.
std::string pictureFileName(const std::string& stem, int n);

// The viewport's pixels in the read framebuffer as RGB bytes, top row first.
std::vector<unsigned char> readFramePixels(int& width, int& height);

// Writes the RGB pixels (top row first) as a PNG in directory ("" is the working
// directory) under the first numbered name that no file holds yet, created exclusively so
// that no earlier file is ever written over. Returns the console line:
// "Picture saved: PATH" with the absolute path, or "Picture not saved: " and why (the
// system's reason where it gave one), control characters in it shown as '?'.
std::string writeNewPicture(const std::string& directory, const std::string& stem,
                            const unsigned char* rgb, int width, int height);
