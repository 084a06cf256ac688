#pragma once

// Whether a picture is on show yet (a web picture may still be on its way): the slideshow
// and the slide transition wait for one before they move on. The picture loader answers.
class PictureReadiness {
public:
    virtual ~PictureReadiness() = default;
    virtual bool pictureReady() const = 0;
};
