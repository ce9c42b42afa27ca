// Thumbnails of a record's stored images come with the events model's `RecordImages`. Until it
// is in the tree this seam draws nothing; the image field still keeps the stored list.
export interface RecordImagesSeamProps {
  ownerId: string;
  value: string;
}

export function RecordImagesSeam(_props: RecordImagesSeamProps) {
  return null;
}
