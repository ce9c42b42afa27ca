// A todo's tags in its row: "#name" in the tag's colour, in tag order.
import { todoTagChips, type Tag, type Todo } from './todo_model';

export function TodoTags({ todo, tags }: { todo: Partial<Todo>; tags: readonly Tag[] }) {
  const chips = todoTagChips(todo, tags);
  if (chips.length === 0) return null;
  return (
    <span className="todo-tags">
      {chips.map((chip) => (
        <span key={chip.id} style={{ color: chip.color, marginRight: 6 }}>
          {chip.text}
        </span>
      ))}
    </span>
  );
}
