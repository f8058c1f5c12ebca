// Where F12's picture goes: beside the lesson when its folder can be written, else in the
// learner's own pictures folder. The installed lesson's folder belongs to the system.
#pragma once

#include <string>

struct PictureFolder {
    std::string path;  // "" for the working directory, the lesson's folder
    bool besideLesson;
};

// Where the picture goes, asked of the system at each save (the learner may free the
// lesson's folder or name a pictures folder meanwhile): the working directory when it is
// writable, else userPicturesFolder(), else userHomeFolder(), else the working directory
// all the same, whose refusal the save then reports.
PictureFolder pictureFolder();

// Whether a file can be made in the folder ("" is the working directory).
bool folderIsWritable(const std::string& folder);

// The user's pictures folder as the desktop names it (xdg-user-dir PICTURES, which gives the
// home folder when none is set; on Windows the profile's Pictures; none in the browser), or
// "" when that is no folder.
std::string userPicturesFolder();

// The user's home folder, or "".
std::string userHomeFolder();

// What follows the saved picture's line when it is not beside the lesson.
extern const char notBesideLesson[];
